#pragma once
// The user vehicle textures: the player's four service texts painted with a
// TrueType font into copies of the vehicle pictures that
// "mod:Specs/userdeftextures.xml" lists, written as DXT1 ".dds" files below
// the user's save folder, and the engine's textures of the same names
// refreshed.
//
// - Output paths come from the file's "bmp" attributes. A path that is
//   absolute or holds a ".." component is refused with a console line before
//   anything is created, so every folder and file stays below fs_savepath;
//   files are written through the "save:" device (a temporary file renamed
//   into place on a clean close) and removed through it.
// - Pictures are BMP files of 1, 4, 8, 24 or 32 bits, stored bottom-up.
// - The font state (library, face, file name, pixel size) is the process's
//   and outlives a builder; the options menu makes a builder per build.
// Main thread only.

#include "ge_baselib/BLWString.h"

#include <cstdint>
#include <vector>

class BLXmlDocument;
class BLXmlElement;

// The name of the font file loaded into the builder's face; empty when none.
extern BLWString UserTextureFontName;

class EUserTextureBuilder
{
public:
    // The service texts, in the order the options menu fills them.
    enum Service : int32_t
    {
        kFireDept = 0,
        kPolice = 1,
        kAmbulance = 2,
        kTec = 3,
        kServiceCount = 4,
    };

    // Largest picture side and pixel count accepted from a BMP file.
    static constexpr int64_t kMaxSide = 8192;
    static constexpr int64_t kMaxPixels = 4096 * 4096;

    EUserTextureBuilder();

    void SetServiceText(int32_t service, const BLWString& text);
    const BLWString& GetServiceText(int32_t service) const;

    // Paints and writes every texture of the list.
    void BuildUserTextures();
    // Deletes every generated file of the list and refreshes the textures.
    void RemoveUserTextures();

    bool LoadFont(const BLWString& path);
    void SetFontSize(int32_t size);
    int32_t MeasureText(const BLWString& text) const;
    void DrawText(int32_t x, int32_t y, const BLWString& text);
    void DrawChar(char16_t character);

    // Reads a BMP file through the file system (mounts followed). False,
    // and no picture, for anything it cannot read.
    bool LoadBmp(const BLWString& path);
    // Writes the picture as a DXT1 DDS file (a device path; "save:" replaces
    // through a temporary file). False without a picture or when the write
    // fails.
    bool SaveDds(const BLWString& url) const;

    // The text state, for the placement of one "text" element.
    void SetOrientation(int32_t orientation) { mOrientation = orientation; }
    int32_t GetOrientation() const { return mOrientation; }
    void SetTextColor(uint8_t red, uint8_t green, uint8_t blue);
    int32_t GetPenX() const { return mPenX; }
    int32_t GetPenY() const { return mPenY; }

    int32_t GetWidth() const { return mWidth; }
    int32_t GetHeight() const { return mHeight; }
    // Red, green, blue, alpha of the pixel in column x of row y (row 0 at
    // the top); 0 outside the picture.
    uint32_t GetPixel(int32_t x, int32_t y) const;
    const std::vector<uint8_t>& GetPixels() const { return mPixels; }

    // The rules of a "text" element, exposed for their tests.
    //
    // "dir" modulo 4 keeping its sign, plus 4 when mirrored.
    static int32_t OrientationOf(int32_t dir, bool mirror);
    // An absent channel or one of 255 and above is 255, below 1 is 0.
    static uint8_t ClampChannel(bool present, int32_t value);
    // The pen's start for a text of width w centred in the box, by
    // orientation; false for an orientation outside 0..7.
    static bool PenStart(int32_t orientation, int32_t cx, int32_t cy, int32_t halfWidth, int32_t j,
                         int32_t& x, int32_t& y);
    // One channel of a text pixel over the picture: text x a + old x (1 - a)
    // + 0.5, truncated, with a = coverage / 255.
    static uint8_t Blend(uint8_t text, uint8_t old, uint8_t coverage);
    // A "bmp" path that may name a file below the save folder: relative and
    // without ".." components.
    static bool IsSafeOutputPath(const BLWString& bmp);

private:
    // Loads the list file; its root, or null with the message.
    static BLXmlElement* OpenList(BLXmlDocument& document, bool withFont);
    // The group's service, or -1 with its message.
    static int32_t GroupService(const BLXmlElement* group);
    // Every texture entry of the list's known groups whose "bmp" path stays
    // inside the save folder, with its group's service; the others are
    // skipped with their messages.
    template <typename Visit>
    static void ForEachTexture(const BLXmlElement* root, Visit&& visit);
    void PaintTexts(const BLXmlElement* texture, const BLWString& text);
    // Creates the folders of the path below the save folder; false with
    // the message when one cannot be made.
    bool CreateSaveFolders(const BLWString& bmp) const;
    void PutPixel(int32_t x, int32_t y, uint8_t coverage);

    // picture: red, green, blue, alpha per pixel, row 0 at the top
    std::vector<uint8_t> mPixels;
    int32_t mWidth = 0;
    int32_t mHeight = 0;
    int32_t mPenX = 0;
    int32_t mPenY = 0;
    int32_t mOrientation = 0;
    uint8_t mColor[4] = {255, 255, 255, 255};
    BLWString mTexts[kServiceCount];
};
