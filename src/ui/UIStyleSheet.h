#pragma once
// A file of shared definitions (defines above all) that layouts pull in
// with a tag such as <StyleSheet file="base:gui/common.xml"/>. The sheet
// holds the file's content as a container; define look-ups pass through
// the sheets of a container and of its ancestors, the container's own
// defines first and earlier sheets before later ones. One file is loaded
// at most once along a chain of containers: a second tag for it (in the
// same container or below) is dropped silently, which also stops a sheet
// from loading itself through another.
//
// The file's root is "stylesheet" (any case) with "version" 1; its
// children are read as a container's.

#include "ui/UIContainer.h"

class UIStyleSheet : public UIContainer
{
public:
    static constexpr int32_t kFileVersion = 1;

    UIStyleSheet() = default;

    // UIBase
    bool ProcessAttribute(UILoadContext& context, const char16_t* name, const char16_t* value) override;
    // Loads the file named by the tag; the tag itself is not read again.
    bool LoadElement(const BLXmlElement& element) override;
    bool SetDefaults() override;
    const char* GetClassName() const override { return "UIStyleSheet"; }
    bool IsStyleSheet() const override { return true; }
    const UIStyleSheet* AsStyleSheet() const override { return this; }
    UIStyleSheet* AsStyleSheet() override { return this; }

    // Takes "file" from the tag; false (with its message) without one.
    bool ReadTag(const BLXmlElement& element);
    const BLString& GetFile() const { return mFile; }
    int32_t GetVersion() const { return mVersion; }

private:
    BLString mFile;
    int32_t mVersion = -1;
};
