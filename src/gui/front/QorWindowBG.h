#pragma once
// The game's window backgrounds: a frame of bone and flesh pieces around a
// centre image and a contents box, laid out like every multi-image frame,
// under the game's own class names.

#include "ui/UIMultiImage.h"

class UIQorWindowBgBitmap : public UIMultiImageBitmap
{
public:
    const char* GetClassName() const override { return "UIQorWindowBgBitmap"; }
};

class UIQorWindowBgCenterBitmap : public UIMultiImageCenterBitmap
{
public:
    const char* GetClassName() const override { return "UIQorWindowBgCenterBitmap"; }
};

class UIQorWindowBgContents : public UIMultiImageContents
{
public:
    const char* GetClassName() const override { return "UIQorWindowBgContents"; }
};

class UIQorWindowBG : public UIMultiImage
{
public:
    const char* GetClassName() const override { return "UIQorWindowBG"; }

protected:
    const char* PieceClassName() const override { return "UIQorWindowBgBitmap"; }
    const char* BackgroundClassName() const override { return "UIQorWindowBgCenterBitmap"; }
    const char* ContentsClassName() const override { return "UIQorWindowBgContents"; }
};
