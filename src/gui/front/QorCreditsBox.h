#pragma once
// The credits' scrolling column: a box that reads a credits file (its
// attribute "creditsfile", a device path looked up through the mounts) and
// makes one static text per line from its sub-element "texttemplate", whose
// "height" (at least 1) is the distance between two lines. Empty lines
// only advance.
//
// The credits file is 16-bit text, little-endian: a line ends at a line
// feed or a character 0, carriage returns and byte-order marks are skipped
// wherever they stand, a line holds at most kMaxLineLength characters (the
// rest starts the next line), and a last line without a line feed counts.
// The file comes from data and mods: at most kMaxLines lines are built, the
// rest is dropped with one warning, and no more of the file is read than
// those lines can fill.

#include "ui/UIBox.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class BLXmlNode;

class UIQorCreditsBox : public UIBox
{
public:
    static constexpr size_t kMaxLineLength = 255;
    static constexpr size_t kMaxLines = 10000;
    // what is read of a file at most: more than the lines kept can hold
    static constexpr size_t kMaxFileBytes = kMaxLines * (kMaxLineLength + 2) * 2;

    UIQorCreditsBox();
    ~UIQorCreditsBox() override;

    // UIBase
    bool ProcessAttribute(UILoadContext& context, const char16_t* name, const char16_t* value) override;
    bool ProcessSubElement(UILoadContext& context, const BLXmlElement& element) override;
    bool SetDefaults() override;
    const char* GetClassName() const override { return "UIQorCreditsBox"; }

    // The lines of a credits file's bytes (an odd last byte is ignored);
    // at most `maxLines`, `truncated` set when more were there.
    static std::vector<std::u16string> SplitLines(const std::vector<uint8_t>& bytes, size_t maxLines,
                                                  bool* truncated);

    float GetLineHeight() const { return mLineHeight; }
    float GetTotalHeight() const { return mTotalHeight; }
    const BLWString& GetCreditsFile() const { return mCreditsFile; }

private:
    BLWString mCreditsFile;
    float mLineHeight = -1.0f;
    float mTotalHeight = -1.0f;
    // a copy of the template node: the layout's document is gone after
    // loading
    std::unique_ptr<BLXmlNode> mTemplateCopy;
    const BLXmlElement* mTextTemplate = nullptr;
};
