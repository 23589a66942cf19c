/*
 * Turns the text of two console commands into calls on the input manager: the text is split into
 * words, their count picks the listing, the usage line or the real work, and results go to the
 * console. With no input manager both commands do nothing. They answer true even when a binding
 * fails, so success shows only in the console.
 */
#include "input/InputCommands.h"

#include "ge_baselib/BLConsole.h"
#include "ge_baselib/BLTokenizer.h"
#include "input/InputManager.h"

namespace
{

const char* WordText(const BLString& text)
{
    return text.GetText() != nullptr ? text.GetText() : "";
}

} // namespace

bool InputBindCommand(const BLString& args)
{
    InputManager* input = InputManager::GetInstance();
    if (input == nullptr)
        return true;
    const BLTokenizer words(args);
    if (words.Count() == 0)
    {
        input->ListBindings();
        return true;
    }
    if (words.Count() == 1)
    {
        ConsolePrint("Usage: bind <action> <control> [more controls]\n");
        return true;
    }
    const BLString& action = words.GetToken(0);
    // Word 0 is the action, so the controls start at 1; one that fails is reported and the rest
    // are still tried.
    for (int32_t i = 1; i < words.Count(); ++i)
    {
        const BLString& control = words.GetToken(i);
        if (input->Bind(control, action))
            ConsoleDebugLog("Action %s bound to %s\n", WordText(action), WordText(control));
        else
            ConsolePrintf("?Could not bind action %s to %s\n", WordText(action), WordText(control));
    }
    return true;
}

bool InputUnbindCommand(const BLString& args)
{
    InputManager* input = InputManager::GetInstance();
    if (input == nullptr)
        return true;
    const BLTokenizer words(args);
    if (words.Count() == 0)
    {
        input->ListBindings();
        return true;
    }
    for (int32_t i = 0; i < words.Count(); ++i)
    {
        const BLString& action = words.GetToken(i);
        if (input->UnBind(action))
            ConsolePrint("%s unbound\n", WordText(action));
    }
    return true;
}
