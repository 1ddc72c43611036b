#include "hosting/hooks/windows/ApiHook.h"
#include "hosting/hooks/DllHooks.h"
#include "support/Test.h"

// The program's own import slots. The compiler takes them for constants, so the tests read them afresh.
extern "C" void* __imp_GetTickCount;
extern "C" void* __imp_SetErrorMode;

namespace kestrin {
namespace {

template <class TFunction>
TFunction* Imported(void*& slot) {
    return reinterpret_cast<TFunction*>(*static_cast<void* volatile*>(&slot));
}

DWORD WINAPI FixedTicks() {
    return 42;
}

TEST(ApiHook, RedirectsAnImportOfOneModuleAndPutsItBack) {
    {
        TApiHook hook("Kernel32.dll", "GetTickCount", nullptr);
        ASSERT_EQ(hook.Entry(), &__imp_GetTickCount);
        ASSERT_TRUE(hook.Hook(reinterpret_cast<void*>(&FixedTicks)));
        EXPECT_EQ(Imported<DWORD WINAPI()>(__imp_GetTickCount)(), 42u);
    }
    EXPECT_NE(Imported<DWORD WINAPI()>(__imp_GetTickCount), &FixedTicks);

    TApiHook absent("User32.dll", "MessageBoxExA", nullptr);
    EXPECT_EQ(absent.Entry(), nullptr);
    EXPECT_FALSE(absent.Hook(reinterpret_cast<void*>(&FixedTicks)));
}

TEST(ApiHook, SilencesAModulesErrorModeCalls) {
    void* const original = Imported<void>(__imp_SetErrorMode);
    InstallDllHooks(nullptr, true);
    EXPECT_NE(Imported<void>(__imp_SetErrorMode), original);
    EXPECT_EQ(Imported<UINT WINAPI(UINT)>(__imp_SetErrorMode)(SEM_NOGPFAULTERRORBOX), 0u);
    RemoveDllHooks();
    EXPECT_EQ(Imported<void>(__imp_SetErrorMode), original);
    EXPECT_FALSE(IsLoaderProcess());
}

} // namespace
} // namespace kestrin
