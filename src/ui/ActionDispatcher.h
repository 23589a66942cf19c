#pragma once
// The GUI's action dispatcher: actions are small integer ids with a name and
// a handler; the input layer binds controls to them by name, and a fired
// action's handler asks the dispatcher to execute it with the control's
// value. The dispatcher hands every executed action to the one active
// context (a named receiver of actions; the GUI's own is UIContext).
// Contexts register themselves when they are made and leave when they are
// deleted. Duplicates and unknown ids are reported on the console and
// otherwise ignored. Main thread only.

#include "ge_baselib/BLMapTree.h"
#include "ge_baselib/BLSingleton.h"
#include "ge_baselib/BLString.h"
#include "input/InputManager.h"

#include <cstdint>

class ActionContext;

class ActionDispatcher : public BLSingleton<ActionDispatcher>
{
public:
    virtual ~ActionDispatcher();

    // A null handler is ignored; an id registered before keeps its first
    // name ("!ActionDispatcher::Add(): Action ID ...").
    void Add(int32_t id, const BLString& name, ActionHandler handler);
    // Hands the action to the active context (dropped without one); an
    // unknown id gives "?ActionDispatcher::Execute(): unknown action %d".
    void Execute(int32_t id, float value);
    bool HasAction(int32_t id) const { return mActions.Find(id) != nullptr; }
    int32_t GetActionCount() const { return mActions.GetCount(); }
    // The registered name, or null.
    const BLString* GetActionName(int32_t id) const;
    // The registered handler, or null.
    ActionHandler GetActionHandler(int32_t id) const;

    void RegisterContext(ActionContext* context);
    void UnregisterContext(ActionContext* context);
    // The current context is deactivated, the new one activated (again,
    // when it already was). Null changes nothing.
    void SetActiveContext(ActionContext* context);
    ActionContext* GetActiveContext() const { return mActiveContext; }

    // Hands every action's name and handler, in id order, to the input
    // manager's named actions, so controls can be bound to them by name.
    bool PublishActions();

    // Forgets every action and context (the contexts stay their owners').
    void Clear();

private:
    struct Action
    {
        int32_t id = 0;
        BLString name;
        ActionHandler handler = nullptr;
    };

    BLMapTree<int32_t, Action*> mActions;
    BLMapTree<BLString, ActionContext*> mContexts;
    ActionContext* mActiveContext = nullptr;
};

class ActionContext
{
public:
    // Registers with the dispatcher when there is one.
    ActionContext(const BLString& name, const BLString& inputContext);
    virtual ~ActionContext();
    ActionContext(const ActionContext&) = delete;
    ActionContext& operator=(const ActionContext&) = delete;

    virtual void Execute(int32_t id, float value) = 0;
    // Makes the input context the input manager's active one.
    virtual void Activate();
    virtual void Deactivate() {}

    const BLString& GetName() const { return mName; }
    const BLString& GetInputContext() const { return mInputContext; }
    bool IsActive() const { return mActive; }

private:
    friend class ActionDispatcher;

    BLString mName;
    BLString mInputContext;
    bool mActive = false;
};

// The GUI's default context, "UIContext" with the input context "ui". The
// GUI's start-up makes it and the GUI shutdown deletes it.
class UIContext : public ActionContext, public BLSingleton<UIContext>
{
public:
    UIContext() : ActionContext(BLString("UIContext"), BLString("ui")) {}
    // To the GUI manager's navigation (UIManager::OnInputAction).
    void Execute(int32_t id, float value) override;
    // Nothing to do before it goes.
    void Shutdown() {}
};
