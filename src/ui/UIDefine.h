#pragma once
// A define: a named bundle of attributes written once in a layout (a child
// node of a container, with "id" and any further attributes, no child
// nodes) and applied to elements through their "call" attribute. The pairs
// are stored unchecked, in document order; the calling element's own
// ProcessAttribute checks each when the define is applied. Game code reads
// single values out of defines (GetAttribute), as a small palette of shared
// settings.

#include "ui/UIBase.h"

#include <memory>
#include <vector>

class UIDefine : public UIBase
{
public:
    UIDefine() = default;
    ~UIDefine() override;

    bool ProcessAttribute(UILoadContext& context, const char16_t* name, const char16_t* value) override;
    const char* GetClassName() const override { return "UIDefine"; }
    bool IsDefine() const override { return true; }
    const UIDefine* AsDefine() const override { return this; }
    UIDefine* AsDefine() override { return this; }
    void Clear() override;

    // The recursion guard of an application: false (and the refusal
    // printed) while the define is already being applied.
    bool BeginUse();
    void EndUse() { mInUse = false; }
    bool IsInUse() const { return mInUse; }

    int32_t GetAttributeCount() const { return static_cast<int32_t>(mAttributes.size()); }
    void GetAttributeAt(int32_t index, BLWString& name, BLWString& value) const;
    // The value of the first pair of the name (without regard to case), or
    // null.
    const char16_t* GetAttribute(const char16_t* name) const;

private:
    struct Attribute
    {
        BLWString name;
        BLWString value;
    };

    std::vector<std::unique_ptr<Attribute>> mAttributes;
    bool mInUse = false;
};
