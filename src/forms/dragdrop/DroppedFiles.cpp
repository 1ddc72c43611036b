#include "forms/dragdrop/DroppedFiles.h"

#include "base/Object.h"

#include <cstring>
#include <shlobj.h>

namespace kestrin {
namespace {

constexpr FORMATETC FileListFormat{CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};

class TFileDataObject : public TComObject<IDataObject> {
public:
    explicit TFileDataObject(std::span<const TString> files) {
        for (const TString& file : files) FNames += file + u'\0';
    }

    HRESULT WINAPI QueryGetData(FORMATETC* format) override {
        return format->cfFormat == CF_HDROP && (format->tymed & TYMED_HGLOBAL) ? S_OK : DV_E_FORMATETC;
    }

    HRESULT WINAPI GetData(FORMATETC* format, STGMEDIUM* medium) override {
        if (QueryGetData(format) != S_OK) return DV_E_FORMATETC;
        const size_t nameBytes = (FNames.size() + 1) * sizeof(char16_t);
        const HGLOBAL block = MakeGlobalBlock(sizeof(DROPFILES) + nameBytes, [&](void* bytes) {
            auto* header = static_cast<DROPFILES*>(bytes);
            *header = {.pFiles = sizeof *header, .fWide = TRUE};
            std::memcpy(header + 1, FNames.c_str(), nameBytes);
        });
        if (!block) return E_OUTOFMEMORY;
        *medium = {};
        medium->tymed = TYMED_HGLOBAL;
        medium->hGlobal = block;
        return S_OK;
    }

    HRESULT WINAPI EnumFormatEtc(DWORD direction, IEnumFORMATETC** formats) override {
        return direction == DATADIR_GET ? SHCreateStdEnumFmtEtc(1, &FileListFormat, formats) : E_NOTIMPL;
    }

    HRESULT WINAPI GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
    HRESULT WINAPI GetCanonicalFormatEtc(FORMATETC*, FORMATETC*) override { return E_NOTIMPL; }
    HRESULT WINAPI SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
    HRESULT WINAPI DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override { return OLE_E_ADVISENOTSUPPORTED; }
    HRESULT WINAPI DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
    HRESULT WINAPI EnumDAdvise(IEnumSTATDATA**) override { return OLE_E_ADVISENOTSUPPORTED; }

private:
    TString FNames; ///< Each with a zero after it.
};

} // namespace

std::vector<TString> ReadDroppedFiles(HDROP drop) {
    constexpr UINT AskForCount = 0xFFFFFFFF;
    std::vector<TString> files(DragQueryFileW(drop, AskForCount, nullptr, 0));
    for (UINT i = 0; i < files.size(); ++i) {
        const UINT length = DragQueryFileW(drop, i, nullptr, 0);
        files[i].resize(length);
        DragQueryFileW(drop, i, WideBuffer(files[i]), length + 1);
    }
    return files;
}

std::vector<TString> ReadDroppedFiles(IDataObject& data) {
    FORMATETC format = FileListFormat;
    STGMEDIUM medium{};
    if (FAILED(data.GetData(&format, &medium))) return {};
    const TFinally release([&] { ReleaseStgMedium(&medium); });
    if (medium.tymed != TYMED_HGLOBAL) return {};
    return ReadDroppedFiles(static_cast<HDROP>(medium.hGlobal));
}

TComPtr<IDataObject> MakeFileDataObject(std::span<const TString> files) {
    return MakeCom<TFileDataObject>(files).Get();
}

} // namespace kestrin
