#pragma once
// A waiting point: where persons wait or gather, and where boats wait for
// their transporter (kinds 6 and 7).

#include "game/world/EActor.h"

#include <cstdint>

class EWaitingPoint : public EActor
{
public:
    EWaitingPoint() : EActor(kActorWaitingPoint) {}

    // Switched off, the point takes no more persons.
    void SetActive(bool active) { mActive = active; }
    bool IsActive() const { return mActive; }

    // Where the point stands (w 1); a point owned by an object follows it.
    void SetPosition(const kit::Vector& position) { mPosition = position; }
    const kit::Vector& GetPosition() const { return mPosition; }

    int32_t mKind = 0;
    bool mEnabled = true;

    // The editor's display of the point.
    void SetEditorVisible(bool visible) { mEditorVisible = visible; }
    bool IsEditorVisible() const { return mEditorVisible; }
    // The marker that shows a selected boat where to go; the flag tells a
    // ready transporter.
    void SetHighlight(bool show, bool transporter)
    {
        mHighlighted = show;
        mHighlightTransporter = transporter;
    }
    bool IsHighlighted() const { return mHighlighted; }
    bool IsTransporterHighlight() const { return mHighlightTransporter; }

private:
    bool mActive = true;
    kit::Vector mPosition{0.0f, 0.0f, 0.0f, 1.0f};
    bool mEditorVisible = false;
    bool mHighlighted = false;
    bool mHighlightTransporter = false;
};
