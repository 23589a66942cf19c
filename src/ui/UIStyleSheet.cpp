/*
 * Takes a file name from a layout's tag in ReadTag, then in LoadElement opens that file and passes
 * its root to the container's loader. ProcessAttribute records the version and SetDefaults refuses
 * a sheet that has none recorded, so ReadTag must come first.
 */
#include "ui/UIStyleSheet.h"

#include "ge_baselib/BLConsole.h"
#include "ge_baselib/BLXmlDocument.h"

#include <string>

bool UIStyleSheet::ReadTag(const BLXmlElement& element)
{
    const char16_t* file = element.Attribute("file");
    if (file == nullptr)
    {
        ConsolePrintf("?UIStyleSheet: Missing attribute 'file'");
        return false;
    }
    mFile = BLWString(file).ToNarrow();
    return true;
}

bool UIStyleSheet::ProcessAttribute(UILoadContext& context, const char16_t* name, const char16_t* value)
{
    // An empty context means the attribute sits on the root itself; a "version" on a nested node
    // goes to the container instead.
    if (context.IsEmpty() && BLWString::CompareNoCase(name, u"version") == 0)
    {
        if (ParseInt(value) != kFileVersion)
        {
            ConsolePrintf("?UIStyleSheet(%s): Wrong version '%S', expected %d", mFile.GetText(), value,
                          kFileVersion);
            return false;
        }
        mVersion = kFileVersion;
        return true;
    }
    return UIContainer::ProcessAttribute(context, name, value);
}

bool UIStyleSheet::LoadElement(const BLXmlElement& /*tag*/)
{
    // GetText can give null, and a std::string must not be built from null.
    const char* file = mFile.GetText() != nullptr ? mFile.GetText() : "";
    SetId(BLString(("<stylesheet '" + std::string(file) + "'>").c_str()));
    BLXmlDocument document;
    if (!document.LoadFile(file))
    {
        ConsolePrintf("?UIStyleSheet: Could not load '%s'", file);
        return false;
    }
    const BLXmlElement* root = document.RootElement();
    if (root == nullptr || BLWString::CompareNoCase(root->Value(), u"stylesheet") != 0)
    {
        ConsolePrintf("?UIStyleSheet(%s): First XML element is not 'stylesheet'", file);
        return false;
    }
    return UIContainer::LoadElement(*root);
}

bool UIStyleSheet::SetDefaults()
{
    // mVersion starts at -1, so a root without a version attribute gets caught here.
    if (mVersion != kFileVersion)
    {
        ConsolePrintf("?UIStyleSheet(%s): No version defined",
                      mFile.GetText() != nullptr ? mFile.GetText() : "");
        return false;
    }
    return UIContainer::SetDefaults();
}
