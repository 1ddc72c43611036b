#include "forms/application/ClipboardTools.h"

#include "base/Numbers.h"
#include "forms/application/Clipboard.h"

#include <cstring>

namespace kestrin {

void ClipboardToStream(UINT format, TMemoryStream& stream) {
    const TClipboardLock lock;
    const HANDLE block = Clipboard().GetAsHandle(format);
    const void* bytes = block ? GlobalLock(block) : nullptr;
    if (!bytes) return;
    const TFinally unlock([block] { GlobalUnlock(block); });
    stream.WriteBuffer(bytes, GlobalSize(block));
    stream.SetPosition(0);
}

bool StreamToClipboard(UINT format, const TMemoryStream& stream) {
    const TBytes& data = stream.Bytes();
    const HANDLE block =
        MakeGlobalBlock(data.size(), [&](void* bytes) { std::memcpy(bytes, data.data(), data.size()); });
    return block && Guarded([&] { Clipboard().SetAsHandle(format, block); });
}

void CopyNumberToClipboard(double value) {
    Guarded([value] { Clipboard().SetAsText(FloatToStr(value)); });
}

bool PasteNumber(double& value) {
    return GuardedOr(false, [&] { return ParseNumberText(Clipboard().AsText(), value, true); });
}

bool PasteUnitValue(double& value) {
    if (!PasteNumber(value)) return false;
    value = Clamp(value, 0, 1);
    return true;
}

} // namespace kestrin
