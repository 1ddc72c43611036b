/*
 * Follows menu entries in both directions between the TestSynth module and its host. The host's
 * entries are fetched for a parameter and turned into context menu items or commands, the plug-in
 * may add its own entries, and a chosen entry runs either the plug-in's target or the host's
 * ExecuteHostMenuItem. Much of the checking concerns references: the handlers keep a menu or list
 * for reuse, while each request also gives the caller a reference to release.
 */
#include "hosting/HostingFixture.h"
#include "hosting/vst3/ContextMenus.h"
#include "hosting/vst3/Texts.h"
#include "support/Test.h"

namespace kestrin {
namespace {

using namespace vst3;

constexpr ParamID CutoffId = 300;

struct TSynthMenus : testing::Test {
    // The entries cover a caption with an accelerator mark, a separator, and an entry that is both
    // checked and disabled.
    TOwned<TRecordingHost> Host = [] {
        auto host = Make<TRecordingHost>();
        host->MenuEntries = {{"&Learn", 0}, {"-", 0}, {"Automate", mrChecked | mrDisabled}};
        return host;
    }();
    TOwned<TVST3Plugin> Plugin = LoadModule(u"TestSynth", Host.get());
    IPlugView* View = reinterpret_cast<IPlugView*>(1); // Only compared with null.

    // The caller owns one reference to the returned menu and has to release it.
    IContextMenu* MenuFor(ParamID id) { return Plugin->ComponentHandler3().createContextMenu(View, &id); }
};

IContextMenuItem PluginItem(const char16_t* name, int32_t tag, int32_t flags = 0) {
    IContextMenuItem item{};
    SetField(item.name, name);
    item.tag = tag;
    item.flags = flags;
    return item;
}

TEST_F(TSynthMenus, PutTheHostsEntriesFirst) {
    IContextMenu* menu = MenuFor(CutoffId);
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->getItemCount(), 3);
    IContextMenuItem item;
    IContextMenuTarget* target = nullptr;
    menu->getItem(0, &item, &target);
    // The ampersand of "&Learn" is dropped on the way.
    EXPECT_EQ(FieldText(item.name), u"Learn");
    EXPECT_NE(target, nullptr);
    menu->getItem(1, &item, &target);
    EXPECT_EQ(item.flags, kIsSeparator);
    menu->getItem(2, &item, &target);
    EXPECT_EQ(item.flags, kIsDisabled | kIsChecked);
    // An index outside the menu also clears the outputs, so nothing of the previous item is left
    // in them.
    EXPECT_EQ(menu->getItem(-1, &item, &target), kInvalidArgument);
    EXPECT_EQ(item.tag, 0);
    EXPECT_EQ(target, nullptr);

    // The plug-in's first entry is marked; group markers are no entries.
    const IContextMenuItem start = PluginItem(u"Group", 1, kIsGroupStart), own = PluginItem(u"Reset", 42);
    const IContextMenuItem end = PluginItem(u"", 2, kIsGroupEnd);
    menu->addItem(&start, nullptr);
    menu->addItem(&own, nullptr);
    menu->addItem(&end, nullptr);
    // Three host entries and "Reset"; the two group markers add nothing.
    ASSERT_EQ(menu->getItemCount(), 4);
    auto& items = static_cast<TVST3ContextMenu*>(menu)->Items();
    EXPECT_TRUE(items.Items(3)->Has(pmFirstOfPlugin));
    EXPECT_EQ(items.Items(3)->Tag, 2); // The parameter's index.

    // A plug-in's own entry does not run through the host's target.
    menu->getItem(0, &item, &target);
    // The host's target knows only the host's item ids, so 42 is refused and does not reach the
    // host, while 0 is "&Learn".
    EXPECT_EQ(target->executeMenuItem(42), kResultFalse);
    EXPECT_EQ(target->executeMenuItem(0), kResultOk);
    ASSERT_EQ(Host->Executed.size(), 1u);
    EXPECT_EQ(Host->Executed[0].Tag, 2);
    EXPECT_EQ(menu->removeItem(&own, nullptr), kResultOk);
    // The first call has already taken the entry out, so there is nothing left to match.
    EXPECT_EQ(menu->removeItem(&own, nullptr), kResultFalse);

    // The same parameter's menu again is the same menu, refilled.
    IContextMenu* again = MenuFor(CutoffId);
    EXPECT_EQ(again, menu);
    EXPECT_EQ(again->getItemCount(), 3);
    // Both requests returned the same object, yet each added a reference, so two releases are due.
    again->release();
    menu->release();
}

/// A target of the plug-in's own, which counts its runs and its references.
class TTarget final : public TRefCounted<IContextMenuTarget, IContextMenuTarget_iid> {
public:
    int Runs = 0;
    tresult executeMenuItem(int32_t) override {
        ++Runs;
        return kResultOk;
    }
};

TEST_F(TSynthMenus, HoldTheirTargetsAndThemselvesUntilTheEntryHasRun) {
    IContextMenu* menu = MenuFor(CutoffId);
    // Adopt takes over the reference that the new object starts with, so the count is 1 until
    // addItem adds the menu's own.
    TRef<TTarget> target = TRef<TTarget>::Adopt(new TTarget);
    const IContextMenuItem own = PluginItem(u"Reset", 42);
    menu->addItem(&own, target.Get());
    EXPECT_EQ(target->References(), 2u);
    // The recording host only remembers the list and returns, so the entry is run later, after the
    // plug-in's release.
    EXPECT_EQ(menu->popup(5, 6), kResultOk);
    menu->release(); // The plug-in lets go after the popup; the shown menu lives on.
    ASSERT_EQ(Host->Popped, &static_cast<TVST3ContextMenu*>(menu)->Items());
    // Position 3 is "Reset", the first entry after the host's three.
    Plugin->ExecuteMenuItem(*Host->Popped, 3, 0);
    EXPECT_EQ(target->Runs, 1);
    EXPECT_EQ(target->References(), 2u); // The handler keeps the menu for the next request.
    Plugin.reset();
    // With the plug-in its handler and the kept menu are gone, which leaves the test's own
    // reference.
    EXPECT_EQ(target->References(), 1u);
}

TEST_F(TSynthMenus, HandCommandListsToTheirCaller) {
    IHostCommandHandler& handler = Plugin->HostCommandHandler();
    ICommandList* list = handler.createParamCommands(CutoffId);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->getCommandCount(), 3);
    CommandInfo info;
    list->getCommandInfo(0, &info);
    EXPECT_EQ(FieldText(info.title), u"Learn");
    // A command that is neither disabled nor checked carries just kCanExecute; "Automate" is
    // disabled and checked, so it loses that flag and gets kCommandIsChecked.
    EXPECT_EQ(info.flags, kCanExecute);
    list->getCommandInfo(2, &info);
    EXPECT_EQ(info.flags, kCommandIsChecked);
    EXPECT_EQ(list->getCommandInfo(3, &info), kResultFalse);
    EXPECT_EQ(list->executeCommand(2), kResultOk);
    // 3 is one past the last command: it is refused and the host's record stays at one.
    EXPECT_EQ(list->executeCommand(3), kResultFalse);
    ASSERT_EQ(Host->Executed.size(), 1u);
    EXPECT_EQ(Host->Executed[0].ItemId, 2);

    // A reused list is the caller's too: both releases leave the handler's own reference.
    ICommandList* again = handler.createParamCommands(CutoffId);
    EXPECT_EQ(again, list);
    list->release();
    again->release();
    EXPECT_EQ(again->getCommandCount(), 3);

    // The list is still usable here because the handler holds it after both releases.
    EXPECT_EQ(handler.popupCommandMenu(list, 10, 20, View), kResultOk);
    EXPECT_EQ(Host->PoppedAt, TPoint(10, 20));
    Plugin->ExecuteMenuItem(*Host->Popped, 0, 0);
    // The popup's first entry went to the host too, after the command that was run directly.
    EXPECT_EQ(Host->Executed.size(), 2u);
}

} // namespace
} // namespace kestrin
