#pragma once
// What the multiplayer dialogs (matchmaking, create server, lobby, lobby
// finish) share: finding their children by id, the button pairs, the name
// fields' character filter, the side panels that slide and fade in and out
// together, and the shared menu background they ask for while they exist.

#include "ge_baselib/BLString.h"
#include "ge_baselib/BLWString.h"
#include "gui/front/QORInterface.h"
#include "ui/UIContainer.h"

#include <vector>

class UIDualButton;
class UIElement;
class UISelectable;
class UIStaticText;
class UITextEdit;

namespace qormp
{

// Each of the two lights up with the other.
void Partner(UIDualButton* first, UIDualButton* second);
// Enables or disables both of a pair (either may be missing).
void EnablePair(UISelectable* first, UISelectable* second, bool enabled);
void ShowIf(UIElement* element, bool shown);
void SetText(UIStaticText* text, const BLWString& value);
void SetTextId(UIStaticText* text, const char* id);
BLWString Text(const char* id);
// Holds a unit other than a blank.
bool HasNonBlank(const BLWString& text);
// The characters a name, server name or password field does not take: '"',
// ';', '=', '_' and the control characters U+0001 to U+001F.
BLWString FieldFilter();
void ApplyFieldFilter(UITextEdit* edit);
// The field takes the keyboard, its cursor at the end of its text.
void FocusAtEnd(UITextEdit* edit);
// The name the player last used: k7_playername, else the system's user name.
BLWString RememberedPlayerName();

// Opens the global dialog unless it is open already.
void OpenGlobal(QorGlobal id);

// The shared menu background: a counted request while a dialog exists.
void RequestBackground();
void ReleaseBackground();

// Side panels and button pairs that slide in from the left or right and
// fade in when the dialog is made, and out when it is left. The first panel
// leads: a navigation waits until it has stopped.
class Slides
{
public:
    // The element slides from `offset` units beside its place; 0 only fades.
    void Add(UIElement* element, float offset);
    void In();
    void Out();
    bool LeaderMoving() const;
    bool IsOut() const { return mOut; }
    void Forget();

private:
    struct Panel
    {
        UIElement* element;
        float homeX;
        float offset;
    };
    std::vector<Panel> mPanels;
    bool mOut = false;
};

} // namespace qormp
