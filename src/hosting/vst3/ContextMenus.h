#pragma once

// Parameter context menus of a hosted VST3 plug-in, in both forms that plug-ins ask for: the published context menu
// with its targets, and the host-command extension's command lists. In both the host's own entries for the parameter
// come first, the menu is shown through the host, and the chosen entry comes back through ExecuteMenuItem.

#include "hosting/model/MenuItemList.h"
#include "hosting/vst3/HostObjects.h"

#include <vector>

namespace kestrin {

class TVST3Plugin;
class TBaseAudioPlugin;

namespace vst3 {

class TVST3ContextMenu;
class TPresonusCommandList;

/// Adds the host's entries for a parameter tag.
void FillHostMenu(TBaseAudioPlugin& plugin, TMenuItemList& items, int32_t tag);

class TVST3ComponentHandler3 final : public THostPart<IComponentHandler3, IComponentHandler3_iid> {
public:
    explicit TVST3ComponentHandler3(TVST3Plugin& plugin) : THostPart(plugin) {}
    ~TVST3ComponentHandler3() override;

    /// The parameter's menu, made once and refilled on each request. The caller receives one reference.
    IContextMenu* createContextMenu(IPlugView* plugView, const ParamID* paramId) override;

    TVST3Plugin* Plugin() const { return FPlugin; }
    void Forget(TVST3ContextMenu* menu);

private:
    std::vector<TVST3ContextMenu*> FMenus; ///< One reference each.
};

/// Runs the host's entries of a menu for the plug-in.
class TVST3ContextMenuTarget final : public TRefCounted<IContextMenuTarget, IContextMenuTarget_iid> {
public:
    explicit TVST3ContextMenuTarget(TVST3ContextMenu* menu) : FMenu(menu) {}
    tresult executeMenuItem(int32_t tag) override;
    void Detach() { FMenu = nullptr; }

private:
    TVST3ContextMenu* FMenu;
};

class TVST3ParamMenuInfo final : public TParamMenuInfo {
public:
    IContextMenuItem Item{};
    TRef<IContextMenuTarget> Target;
};

class TVST3MenuItemList final : public TMenuItemList {
public:
    explicit TVST3MenuItemList(TVST3ContextMenu& menu);
    ~TVST3MenuItemList() override;

    TVST3ContextMenu& Menu() const { return *FMenu; }
    int32_t HostItemCount = 0;
    TVST3ParamMenuInfo& Entry(int32_t index) const { return static_cast<TVST3ParamMenuInfo&>(*Items(index)); }

protected:
    TOwned<TParamMenuInfo> CreateItem() override { return kestrin::Make<TVST3ParamMenuInfo>(); }
    void ItemAdded(int32_t index, TParamMenuInfo& item) override;

private:
    TVST3ContextMenu* FMenu;
    TRef<TVST3ContextMenuTarget> FTarget;
};

class TVST3ContextMenu final : public TRefCounted<IContextMenu, IContextMenu_iid> {
public:
    TVST3ContextMenu(TVST3ComponentHandler3& handler, ParamID paramId);

    int32_t getItemCount() override { return FItems->Count(); }
    tresult getItem(int32_t index, IContextMenuItem* item, IContextMenuTarget** target) override;
    tresult addItem(const IContextMenuItem* item, IContextMenuTarget* target) override;
    tresult removeItem(const IContextMenuItem* item, IContextMenuTarget* target) override;
    /// Shows the menu at a point of the plug-in's view; the menu holds itself until its entry has run.
    tresult popup(int32_t x, int32_t y) override;

    ParamID ParamId() const { return FParamId; }
    TVST3MenuItemList& Items() const { return *FItems; }
    TVST3ComponentHandler3* Handler() const { return FHandler; }
    void Detach() { FHandler = nullptr; }

private:
    ~TVST3ContextMenu() override;

    TVST3ComponentHandler3* FHandler;
    ParamID FParamId;
    TOwned<TVST3MenuItemList> FItems;
};

// ---- The host-command extension ----

class TPresonusParamMenuInfo final : public TParamMenuInfo {
public:
    CommandInfo Command{};
};

class TPresonusMenuItemList final : public TMenuItemList {
public:
    explicit TPresonusMenuItemList(TPresonusCommandList& owner) : FOwner(&owner) {}
    TPresonusCommandList& Owner() const { return *FOwner; }
    TPresonusParamMenuInfo& Entry(int32_t index) const { return static_cast<TPresonusParamMenuInfo&>(*Items(index)); }

protected:
    TOwned<TParamMenuInfo> CreateItem() override { return kestrin::Make<TPresonusParamMenuInfo>(); }
    void ItemAdded(int32_t index, TParamMenuInfo& item) override;

private:
    TPresonusCommandList* FOwner;
};

class TPresonusHostCommandHandler final : public THostPart<IHostCommandHandler, IHostCommandHandler_iid> {
public:
    explicit TPresonusHostCommandHandler(TVST3Plugin& plugin) : THostPart(plugin) {}
    ~TPresonusHostCommandHandler() override;

    /// The parameter's commands, made once and refilled on each request. The caller receives one reference.
    ICommandList* createParamCommands(ParamID paramId) override;
    /// A point of the view, or of the screen when there is no view.
    tresult popupCommandMenu(ICommandList* commandList, int32_t x, int32_t y, IPlugView* view) override;

    TVST3Plugin* Plugin() const { return FPlugin; }
    void Forget(TPresonusCommandList* list);

private:
    std::vector<TPresonusCommandList*> FLists; ///< One reference each.
};

class TPresonusCommandList final : public TRefCounted<ICommandList, ICommandList_iid> {
public:
    TPresonusCommandList(TPresonusHostCommandHandler& handler, ParamID paramId);

    int32_t getCommandCount() override { return FItems->Count(); }
    tresult getCommandInfo(int32_t index, CommandInfo* info) override;
    tresult executeCommand(int32_t index) override;

    ParamID ParamId() const { return FParamId; }
    TPresonusMenuItemList& Items() const { return *FItems; }
    void Detach() { FHandler = nullptr; }

private:
    ~TPresonusCommandList() override;

    TPresonusHostCommandHandler* FHandler;
    ParamID FParamId;
    TOwned<TPresonusMenuItemList> FItems;
};

} // namespace vst3
} // namespace kestrin
