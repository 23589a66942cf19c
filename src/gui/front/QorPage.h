#pragma once
// The base of the game's full-screen pages (loading, download and in-game
// pages); Create stays the page's own.

#include "ui/UIPage.h"

class CQorPage : public UIPage
{
public:
    const char* GetClassName() const override { return "CQorPage"; }
    // Attaches at the top level (Create runs; the pages there close) and
    // shows.
    virtual void ShowInstantly();
};
