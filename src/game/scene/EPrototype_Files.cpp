// The prototype file: load and save in both forms, the root element's
// attributes and elements, and the smut patch file beside it.

#include "game/controller/LoadTimeProfiler.h"
#include "game/controller/ModelFileNames.h"
#include "game/objects/OrientedBox.h"
#include "game/scene/EPrototype.h"
#include "game/scene/EPrototypeChild.h"
#include "game/scene/EditorHooks.h"
#include "game/world/EPrototypeFireChild.h"
#include "ge_baselib/BLConsole.h"
#include "ge_baselib/BLFile.h"
#include "ge_baselib/BLFileSystem.h"
#include "ge_baselib/BLXmlDocument.h"
#include "ge_baselib/BinaryXMLDocument.h"
#include "ge_baselib/ConsoleVar.h"

#include <cstring>

// Reads and writes a prototype's file as BinaryXML or plain XML, with one pair of methods,
// ReadElement and WriteElement, covering both forms through PrototypeElement. k7_loadbinary picks
// the form: Load tries the binary file first and falls back to XML, while Save writes just the
// chosen form. Load records its outcome in mRead, which the batch commands check before saving, so
// that a prototype holding mere defaults does not replace its file. The smut points lie in a raw
// side file whose layout is known only through the sizes and order of the fire children.
ConsoleVar k7_loadbinary("k7_loadbinary", 2, 0);

namespace
{

// Any other value of the console variable means plain XML, for loading and saving alike.
constexpr int32_t kBinaryForm = 2;

// The four older flag attributes and their bits.
struct LegacyFlag
{
    const char* mName;
    uint32_t mBit;
};
// Read but not written: ReadElement merges them into mFlags and the next save stores them in
// "Flags". With Flags 0x1, Coolable 1 and Shootable 1 the result is 0x1 | 0x80 | 0x100 = 0x181.
constexpr LegacyFlag kLegacyFlags[] = {
    {"Coolable", 0x80},
    {"Cutable", 0x200},
    {"Transportable", 0x10},
    {"Shootable", 0x100},
};

// The index is the burn stage and must follow the order of mTerrainNames, as both are walked with
// the same k.
const char* const kTerrainAttributes[EPrototype::kBurnStageCount] = {"TerrainNameN", "TerrainNameHB",
                                                                     "TerrainNameFB"};

// The path with `cut` characters removed from `skip` characters after its
// first '.', then the suffix appended.
BLWString CutAtFirstDot(const BLWString& path, int32_t skip, int32_t cut, const char16_t* suffix)
{
    const int32_t dot = path.Find(u'.');
    BLWString result = path;
    // Without a dot nothing is removed and the suffix is simply appended.
    if (dot >= 0)
        result.Remove(dot + skip, cut);
    result += suffix;
    return result;
}

void ReadModelName(const PrototypeElement& root, const char* name, BLWString& field)
{
    root.GetText(name, field);
    FixModelExtension(field);
}

// Centre and extents are rounded to one decimal, so 12.34 comes back as 12.3 after a save and a
// load.
void WriteBox(const PrototypeElement& root, const OrientedBox& box)
{
    PrototypeElement element = root.AddChild("contvol");
    const kit::Vector& c = box.GetCenter();
    const kit::Vector& e = box.GetExtents();
    PrototypeElement position = element.AddChild("position");
    position.SetFloat("x", c.x, "%.1f");
    position.SetFloat("y", c.y, "%.1f");
    position.SetFloat("z", c.z, "%.1f");
    PrototypeElement extents = element.AddChild("extents");
    extents.SetFloat("x", e.x, "%.1f");
    extents.SetFloat("y", e.y, "%.1f");
    extents.SetFloat("z", e.z, "%.1f");
    element.SetText("rotation", FormatRotationText(box.GetRotation()));
}

// A missing position or extents element, or a missing coordinate, reads as 0.
std::unique_ptr<OrientedBox> ReadBox(const PrototypeElement& element)
{
    kit::Vector center(0.0f, 0.0f, 0.0f);
    kit::Vector extents(0.0f, 0.0f, 0.0f);
    if (const PrototypeElement position = element.FirstChild("position"))
        center = kit::Vector(position.FloatOr("x", 0.0f), position.FloatOr("y", 0.0f),
                             position.FloatOr("z", 0.0f));
    if (const PrototypeElement size = element.FirstChild("extents"))
        extents = kit::Vector(size.FloatOr("x", 0.0f), size.FloatOr("y", 0.0f), size.FloatOr("z", 0.0f));
    kit::Matrix3 rotation;
    ParseRotationText(element.Text("rotation"), rotation);
    auto box = std::make_unique<OrientedBox>();
    // Init takes the extents before the centre; both are vectors, so the compiler would not notice
    // a swap.
    box->Init(extents, center, rotation);
    return box;
}

} // namespace

BLWString EPrototype::BinaryPathOf(const BLWString& path)
{
    // Keeps the dot and replaces the three letters after it: "box.j6p" becomes "box.k7p", and
    // "box.k7p" stays as it is.
    return CutAtFirstDot(path, 1, 3, u"k7p");
}

BLWString EPrototype::SmutPathOf(const BLWString& path)
{
    // Removes the dot as well, since the suffix brings its own: "box.k7p" becomes "box.smu".
    return CutAtFirstDot(path, 0, 4, u".smu");
}

// Returns true when either form gave a root element. On failure mReadProblem holds the reason, and
// the members keep what they had, as no element was read.
bool EPrototype::Load(const BLWString& path)
{
    const LoadTimeScope scope("Prototype");
    // Cleared first, so a failed reload does not leave the prototype marked as read from an
    // earlier success.
    mRead = false;
    mReadProblem = BLString("");
    const bool binaryTried = k7_loadbinary.GetInt() == kBinaryForm;
    if (binaryTried)
    {
        // The binary file is looked for under the ".k7p" name even when path ends in ".j6p". If it
        // is missing or has no root, control falls through to the XML attempt on path itself.
        BinaryXMLDocument document(BinaryPathOf(path));
        if (document.Load())
        {
            if (BinaryXMLElement* root = document.RootElement())
            {
                ReadBinaryXml(root);
                // Has to follow the reading, because the entity is built from the model name and
                // type flags just read. In editor mode Load leaves this step out.
                if (!IsEditorMode())
                    CreatePersistentModel();
                mRead = true;
                return true;
            }
        }
    }
    BLXmlDocument document(path.GetText());
    if (document.LoadFile())
    {
        if (BLXmlElement* root = document.FirstChildElement())
        {
            ReadXml(root);
            if (!IsEditorMode())
                CreatePersistentModel();
            // either form read is a success
            mRead = true;
            return true;
        }
    }
    // why neither form could be read, for the manager's message
    int32_t size = -1;
    if (BLFileSystem* files = BLFileSystem::GetInstance())
    {
        // Opened again just for its size, which tells three cases apart: still -1 if it cannot be
        // opened, 0 if empty, and larger if the content is at fault.
        if (BLFile* file = files->Open(path, BLFM_READ, true, 0))
        {
            size = file->GetSize();
            files->Close(file);
        }
    }
    if (size < 0)
        mReadProblem = BLString("the file cannot be opened");
    else if (size == 0)
        mReadProblem = BLString("the file is empty");
    else
    {
        // A document can parse without an error and still have no root element, so that case needs
        // its own text.
        const BLString xml = document.Error() ? BLWString(document.ErrorText()).ToNarrow()
                                              : BLString("no element in the document");
        mReadProblem =
            BLString::Formatted(binaryTried ? "the file is neither a whole BinaryXML document nor a "
                                              "whole XML document (XML: %s)"
                                            : "the file is no whole XML document (%s)",
                                xml.GetText());
    }
    return false;
}

// Writes to mPath, not to the path last given to Load. The form follows the console variable at
// the time of saving, not the form that was read.
bool EPrototype::Save()
{
    if (k7_loadbinary.GetInt() == kBinaryForm)
        return SaveBinary();
    BLXmlDocument document(mPath.GetText());
    auto* root = new BLXmlElement("Prototype");
    WriteXml(root);
    document.AppendChild(root);
    return document.SaveFile();
}

bool EPrototype::SaveBinary()
{
    // In binary form a prototype registered under ".j6p" is written beside it as ".k7p", which is
    // how the conversion command produces new files.
    BinaryXMLDocument document(BinaryPathOf(mPath));
    auto* root = new BinaryXMLElement("Prototype");
    WriteBinaryXml(root);
    document.LinkEndChild(root);
    return document.Save();
}

// Besides filling the element it writes the smut patch file to disk, so calling it has an effect
// beyond the document. Attribute names must match those in ReadElement, which replaces unknown or
// absent ones by defaults.
void EPrototype::WriteElement(const PrototypeElement& root) const
{
    root.SetInt("Version", kFileVersion);
    root.SetText("Name", mName);
    // Binary stores the flag in both states. XML writes the attribute only when it is set, and the
    // reader takes its absence as false.
    if (root.IsBinary())
        root.SetBool("isparticle", mIsParticle);
    else if (mIsParticle)
        root.SetText("isparticle", BLString("1"));
    root.SetText("ModelName", mModelName);
    root.SetText("HalfBurnedModelName", mHalfBurnedModelName);
    root.SetText("FullBurnedModelName", mFullBurnedModelName);
    root.SetInt("Placement", mPlacement);
    root.SetBool("CastShadow", mCastShadow);
    root.SetBool("ReceiveShadow", mReceiveShadow);
    root.SetBool("Lit", mLit);
    root.SetBool("Ambient", mAmbient);
    root.SetBool("PureAmbient", mPureAmbient);
    root.SetBool("Collision", mCollision);
    root.SetInt("ShadowCull", mShadowCull);
    root.SetInt("Flags", static_cast<int32_t>(mFlags));
    root.SetInt("EditingNotes", mEditingNotes);
    root.SetInt("TerrainClass", mTerrainClass);
    for (int32_t k = 0; k < kBurnStageCount; ++k)
        root.SetText(kTerrainAttributes[k], mTerrainNames[k]);
    root.SetBool("FakeShadow", mFakeShadow);
    root.SetBool("Reflection", mReflection);
    root.SetBool("DirtSpot", mDirtSpot);
    root.SetBool("AlphaReflection", mAlphaReflection);
    // The three factors are kept as text with four decimals and read back with GetFloatText,
    // unlike the plain floats elsewhere in the file.
    root.SetFloatText("SpecExp", mSpecularExponent, "%.4f");
    root.SetFloatText("SpecMul", mSpecularMultiplier, "%.4f");
    root.SetBool("UseCustomThreshold", mUseCustomThreshold);
    root.SetFloatText("CustomThreshold", mCustomThreshold, "%.4f");
    WriteChildren(root);
    WriteSmutPatches();
    if (root.IsBinary())
        mPhysics.WriteBinaryXml(root.Binary());
    else
        mPhysics.WriteXml(root.Xml());
    WriteAnimations(root);
    root.AddChild("defanim").SetText("name", mDefaultAnimation);
    PrototypeElement commands = root.AddChild("commands");
    for (const BLString& command : mCommands)
        commands.AddChild("command").SetText("name", command);
    WriteLights(root);
    if (mCollisionBox != nullptr)
        WriteBox(root, *mCollisionBox);
    // Empty optional texts are left out; the reader sets both textures and shader names to empty
    // before looking for them.
    if (!mDirtSpotTexture.IsEmpty())
        root.SetText("DirtSpotTexture", mDirtSpotTexture);
    if (!mSpecialShader.IsEmpty())
        root.SetText("SpecialShader", mSpecialShader);
    if (!mExplosionEmitter.IsEmpty())
        root.AddChild("Explosion").SetText("Emitter", mExplosionEmitter);
}

// Sets most members from the element or from a default, so values of an earlier read do not linger
// in them. Type and path are not in the element and must be known beforehand, as the animation
// defaults depend on mType.
void EPrototype::ReadElement(const PrototypeElement& root)
{
    mName = BLWString(u"");
    root.GetText("Name", mName);
    if (root.IsBinary())
        mIsParticle = root.IntOr("isparticle", 0) != 0;
    else
    {
        const char16_t* particle = root.Text("isparticle");
        // A present attribute counts as set unless its text begins with '0': "1" turns it on, "0"
        // turns it off.
        mIsParticle = particle != nullptr && particle[0] != u'0';
    }
    ReadModelName(root, "ModelName", mModelName);
    ReadModelName(root, "HalfBurnedModelName", mHalfBurnedModelName);
    ReadModelName(root, "FullBurnedModelName", mFullBurnedModelName);
    for (int32_t k = 0; k < kBurnStageCount; ++k)
    {
        BLString name;
        // XML keeps the slot when the attribute is absent; BinaryXML always
        // looks it up, with the empty name when absent
        if (root.GetText(kTerrainAttributes[k], name) || root.IsBinary())
            SetTerrainType(k, name);
    }
    mPlacement = root.IntOr("Placement", 0);
    mTerrainClass = root.IntOr("TerrainClass", 0);
    // CastShadow, ReceiveShadow, Lit and FakeShadow are on when absent; the other switches read
    // here are off when absent.
    mCastShadow = root.IntOr("CastShadow", 1) != 0;
    mReceiveShadow = root.IntOr("ReceiveShadow", 1) != 0;
    mLit = root.IntOr("Lit", 1) != 0;
    mFakeShadow = root.IntOr("FakeShadow", 1) != 0;
    mCollision = root.IntOr("Collision", 0) != 0;
    mAmbient = root.IntOr("Ambient", 0) != 0;
    mPureAmbient = root.IntOr("PureAmbient", 0) != 0;
    mReflection = root.IntOr("Reflection", 0) != 0;
    mAlphaReflection = root.IntOr("AlphaReflection", 0) != 0;
    mDirtSpot = root.IntOr("DirtSpot", 0) != 0;
    mUseCustomThreshold = root.IntOr("UseCustomThreshold", 0) != 0;
    mFlags = static_cast<uint32_t>(root.IntOr("Flags", 0));
    // Runs after "Flags" is read, since that assignment would wipe the bits. An older attribute
    // can add its bit but cannot clear one.
    for (const LegacyFlag& legacy : kLegacyFlags)
    {
        if (root.IntOr(legacy.mName, 0) != 0)
            mFlags |= legacy.mBit;
    }
    // The defaults 10, 1 and 0 are put in before each read, so an absent attribute does not leave
    // a value from an earlier one.
    mSpecularExponent = 10.0f;
    root.GetFloatText("SpecExp", mSpecularExponent);
    mSpecularMultiplier = 1.0f;
    root.GetFloatText("SpecMul", mSpecularMultiplier);
    mCustomThreshold = 0.0f;
    root.GetFloatText("CustomThreshold", mCustomThreshold);
    mShadowCull = root.IntOr("ShadowCull", 0);
    mEditingNotes = root.IntOr("EditingNotes", 0);
    ReadChildren(root);
    // Emptied first so that the physics data of an earlier read does not mix with the new one.
    mPhysics.Clear();
    if (root.IsBinary())
        mPhysics.ReadBinaryXml(root.Binary());
    else
        mPhysics.ReadXml(root.Xml());
    mPhysics.mLoaded = true;
    ReadAnimations(root);
    // "none" is the name the animation getters answer with fixed values, so a prototype without
    // the element needs no special case.
    mDefaultAnimation = BLString("none");
    if (const PrototypeElement defanim = root.FirstChild("defanim"))
        defanim.GetText("name", mDefaultAnimation);
    const PrototypeElement commands = root.FirstChild("commands");
    // As with the animations, commands may lie in a list element or directly under the root.
    const PrototypeElement commandParent = commands ? commands : root;
    for (PrototypeElement command = commandParent.FirstChild("command"); command;
         command = command.NextSibling("command"))
    {
        BLString name;
        command.GetText("name", name);
        AddCommand(name);
    }
    ReadLights(root);
    if (const PrototypeElement box = root.FirstChild("contvol"))
        mCollisionBox = ReadBox(box);
    mDirtSpotTexture = BLWString(u"");
    root.GetText("DirtSpotTexture", mDirtSpotTexture);
    mSpecialShader = BLString("");
    root.GetText("SpecialShader", mSpecialShader);
    if (const PrototypeElement explosion = root.FirstChild("Explosion"))
    {
        BLWString emitter;
        if (explosion.GetText("Emitter", emitter))
            mExplosionEmitter = emitter;
    }
}

// Writes the points of all fire children one after another as raw memory, without header or
// counts. Reading finds its place through the children's order and their width and height, so
// these must agree with the points, and a change to SmutPatchPoint makes existing files
// unreadable.
void EPrototype::WriteSmutPatches() const
{
    if (mFireChildren.empty())
        return;
    BLFileSystem* files = BLFileSystem::GetInstance();
    if (files == nullptr)
        return;
    const BLWString path = SmutPathOf(mPath);
    const bool anySmut = std::any_of(mFireChildren.begin(), mFireChildren.end(),
                                     [](const auto& fireChild) { return fireChild->HasSmutData(); });
    // With no smut left, an old file must not stay behind, or its points would be read into the
    // children at the next load.
    if (!anySmut && files->Exists(path, true))
    {
        if (files->Delete(path, true))
            return;
        // what cannot be deleted is left empty
    }
    // Opening for writing empties the file. If nothing is written after that, its length of 0 is
    // read back as no patches.
    BLFile* file = files->Open(path, BLFM_WRITE, true, 0);
    if (file == nullptr)
        return;
    if (anySmut)
    {
        for (const auto& fireChild : mFireChildren)
        {
            const std::vector<SmutPatchPoint>& points = fireChild->mSmutPoints;
            if (!points.empty())
                file->Write(points.data(), static_cast<int32_t>(points.size() * sizeof(SmutPatchPoint)));
        }
    }
    files->Close(file);
}

// Needs the fire children with their sizes already read, in the order in which they were written.
// A child whose points cannot be read in full is cleared rather than filled in part.
void EPrototype::ReadSmutPatches()
{
    if (mFireChildren.empty())
        return;
    const LoadTimeScope scope("SmutPatches");
    const auto clearAll = [this]
    {
        for (const auto& fireChild : mFireChildren)
            fireChild->ClearSmutPatch();
    };
    // The file is optional: a prototype without one is not a missing file.
    BLFileSystem* files = BLFileSystem::GetInstance();
    const BLWString path = SmutPathOf(mPath);
    BLFile* file =
        files != nullptr && files->Exists(path, true) ? files->Open(path, BLFM_READ, true, 0) : nullptr;
    // Children are cleared even when there is no file, so none keeps points from before.
    if (file == nullptr)
    {
        clearAll();
        return;
    }
    // Counts the bytes not yet consumed; each patch is checked against it, not against the whole
    // file size.
    int64_t remaining = file->GetSize();
    if (remaining <= 0)
    {
        files->Close(file);
        clearAll();
        return;
    }
    for (const auto& fireChild : mFireChildren)
    {
        // Widened to 64 bits so that the products below cannot overflow.
        const int64_t width = fireChild->mSmutWidth;
        const int64_t height = fireChild->mSmutHeight;
        // the sizes come from the prototype file: checked against what the
        // smut file still holds before anything is allocated
        const bool sizeOk = width >= 0 && height >= 0 && (width == 0 || height <= INT32_MAX / width);
        // The size test rules out negative values, avoids dividing by a width of 0 and keeps the
        // point count within INT32_MAX. A patch of 64 x 32 needs 2048 times the size of one point.
        const int64_t bytes = sizeOk ? width * height * static_cast<int64_t>(sizeof(SmutPatchPoint)) : 0;
        if (!sizeOk || bytes > remaining)
        {
            ConsolePrintf("!Smut patch of %S does not fit its file (%d x %d): left out",
                          fireChild->mName.GetText() != nullptr ? fireChild->mName.GetText() : u"",
                          fireChild->mSmutWidth, fireChild->mSmutHeight);
            fireChild->ClearSmutPatch();
            continue;
        }
        // A compressed file's size is only its header's claim: the points
        // are kept only when every one of them arrived.
        std::vector<uint8_t> raw;
        if (!file->ReadExactly(static_cast<int32_t>(bytes), raw))
        {
            ConsolePrintf("!Smut patch of %S ends early in its file (%d x %d): left out",
                          fireChild->mName.GetText() != nullptr ? fireChild->mName.GetText() : u"",
                          fireChild->mSmutWidth, fireChild->mSmutHeight);
            fireChild->ClearSmutPatch();
            // The file has ended, so each later patch with any points fails the size check above
            // and is cleared too, while one of size 0 still passes.
            remaining = 0;
            continue;
        }
        remaining -= bytes;
        std::vector<SmutPatchPoint> points(static_cast<size_t>(width * height));
        // An empty patch skips the copy, as the data pointer of an empty vector may be null.
        if (bytes > 0)
            std::memcpy(points.data(), raw.data(), static_cast<size_t>(bytes));
        // The points are moved into the child, so the local vector must not be used afterwards.
        fireChild->SetSmutPatch(std::move(points), fireChild->mSmutWidth, fireChild->mSmutHeight);
    }
    files->Close(file);
}
