/*
 * Keeps a table of numbered actions and a table of named contexts, and passes an executed action
 * on to the one active context. Contexts enter themselves on construction and leave on
 * destruction, so the dispatcher holds plain pointers to them and deletes only its action records.
 * Handlers are stored here but not called: they are handed to the input manager when the actions
 * are published.
 */
#include "ui/ActionDispatcher.h"

#include "ge_baselib/BLConsole.h"
#include "ui/UIManager.h"

namespace
{

// Deletes the dispatcher at exit unless the GUI shutdown did.
BLSingletonExitHolder<ActionDispatcher> g_actionDispatcherHolder;

} // namespace

ActionDispatcher::~ActionDispatcher()
{
    Clear();
}

// The first registration of an id wins. After id 7 is added as "Jump", adding 7 as "Fire" prints a
// message and leaves "Jump" and its handler in place.
void ActionDispatcher::Add(int32_t id, const BLString& name, ActionHandler handler)
{
    if (handler == nullptr)
        return;
    if (const auto* known = mActions.Find(id))
    {
        ConsolePrintf("!ActionDispatcher::Add(): Action ID %d(\"%s\") already registered as \"%s\"", id,
                      name.GetText(), known->mValue->name.GetText());
        return;
    }
    mActions.Insert(id, new Action{id, name, handler});
    ConsoleDebugLog("ActionDispatcher: action %s(%d) registered", name.GetText(), id);
}

void ActionDispatcher::Execute(int32_t id, float value)
{
    if (mActions.Find(id) == nullptr)
    {
        ConsolePrintf("?ActionDispatcher::Execute(): unknown action %d", id);
        return;
    }
    // A known id with no active context is dropped silently; only an unknown id prints a message.
    if (mActiveContext != nullptr)
        mActiveContext->Execute(id, value);
}

// The pointer leads into the stored record, so it is valid only until Clear deletes that record.
const BLString* ActionDispatcher::GetActionName(int32_t id) const
{
    const auto* found = mActions.Find(id);
    return found != nullptr ? &found->mValue->name : nullptr;
}

ActionHandler ActionDispatcher::GetActionHandler(int32_t id) const
{
    const auto* found = mActions.Find(id);
    return found != nullptr ? found->mValue->handler : nullptr;
}

void ActionDispatcher::RegisterContext(ActionContext* context)
{
    if (context == nullptr)
        return;
    if (mContexts.Find(context->mName) != nullptr)
    {
        ConsolePrintf("!ActionDispatcher::RegisterContext(): context \"%s\" already registered",
                      context->mName.GetText());
        return;
    }
    mContexts.Insert(context->mName, context);
    ConsoleDebugPrintf("ActionDispatcher: context \"%s\" registered", context->mName.GetText());
}

void ActionDispatcher::UnregisterContext(ActionContext* context)
{
    if (context == nullptr)
        return;
    const auto* found = mContexts.Find(context->mName);
    // a context refused as a duplicate does not own the entry of its name:
    // its leaving must not take the registered one out
    if (found == nullptr || found->mValue != context)
    {
        ConsolePrintf("?ActionDispatcher::UnregisterContext(): unknown context \"%s\"",
                      context->mName.GetText());
        return;
    }
    ActionContext* registered = found->mValue;
    // The context is shut down while its entry and the active pointer are still in place; both go
    // afterwards, so no later Execute can reach it.
    if (registered == mActiveContext || registered->mActive)
    {
        registered->Deactivate();
        registered->mActive = false;
        if (mActiveContext == registered)
            mActiveContext = nullptr;
    }
    // the name is printed from a copy: the entry goes first
    const BLString name = context->mName;
    mContexts.Remove(name);
    ConsoleDebugPrintf("ActionDispatcher: context \"%s\" unregistered", name.GetText());
}

// Passing the context that is already active deactivates it and activates it again. Null keeps the
// current one.
void ActionDispatcher::SetActiveContext(ActionContext* context)
{
    if (context == nullptr)
        return;
    if (mActiveContext != nullptr)
    {
        mActiveContext->Deactivate();
        mActiveContext->mActive = false;
    }
    mActiveContext = context;
    context->mActive = true;
    context->Activate();
}

// True even without an input manager, when nothing is handed over.
bool ActionDispatcher::PublishActions()
{
    InputManager* input = InputManager::GetInstance();
    if (input == nullptr)
        return true;
    for (auto* node = mActions.First(); node != nullptr; node = mActions.Next(node))
        input->RegisterAction(node->mValue->name, node->mValue->handler);
    return true;
}

void ActionDispatcher::Clear()
{
    // The table holds raw pointers, so the records are deleted before it is emptied. Contexts are
    // merely forgotten.
    for (auto* node = mActions.First(); node != nullptr; node = mActions.Next(node))
        delete node->mValue;
    mActions.Clear();
    mContexts.Clear();
    mActiveContext = nullptr;
}

// A context refused for a duplicate name is still constructed, but has no entry.
ActionContext::ActionContext(const BLString& name, const BLString& inputContext)
    : mName(name), mInputContext(inputContext)
{
    if (ActionDispatcher* dispatcher = ActionDispatcher::GetInstance())
        dispatcher->RegisterContext(this);
}

ActionContext::~ActionContext()
{
    if (ActionDispatcher* dispatcher = ActionDispatcher::GetInstance())
        dispatcher->UnregisterContext(this);
}

void ActionContext::Activate()
{
    if (InputManager* input = InputManager::GetInstance())
        input->SetActiveContext(mInputContext);
}

void UIContext::Execute(int32_t id, float value)
{
    if (UIManager* manager = UIManager::GetInstance())
        manager->OnInputAction(id, value);
}
