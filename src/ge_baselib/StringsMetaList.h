#pragma once
// StringsMetaList: the table of localised texts. A meta list file names XML
// string files; each string file maps text keys (GUI text ids, mod
// description ids, ...) to the texts shown for them. A key that no file
// defines answers itself, so a missing translation shows its key.
//
// Keys match without regard to case. The first definition of a key wins,
// also across files. The texts are data: callers insert them into messages
// as arguments ("%s" / "%S"), never use them as a format.
//
// String file: <strings><string name="key">text</string>...</strings> (the
// first element named "strings" below the document). Meta list file: any
// root element holding <file name="path"/> elements.
//
// The list is a singleton made by the base library's start-up and deleted
// once, by the shutdown or at exit. Main thread only.

#include "ge_baselib/BLList.h"
#include "ge_baselib/BLMapTree.h"
#include "ge_baselib/BLSingleton.h"
#include "ge_baselib/BLString.h"
#include "ge_baselib/BLWString.h"

// Made on first use; deleted once, by the base library's shutdown or the
// exit holder.
class StringsMetaList : public BLSingletonOnFirstUse<StringsMetaList>
{
public:
    StringsMetaList() = default;
    virtual ~StringsMetaList();

    // Loads every string file the meta list names, printing "Loaded %S" or
    // "Failed to load %S" for each.
    void LoadList(const BLString& path);
    // Loads the file when its name ends in ".xml" (any case) and records it
    // for Reload in any case. False when an ".xml" file did not load.
    bool AddFile(const BLString& path);
    // The text of the key, or the key object itself when none is mapped. A
    // missing key that looks like a text id (letters, digits and
    // underscores, with at least one underscore) is reported on the console
    // the first time it is asked for, once any text is loaded; plain words
    // shown as they stand are not.
    const BLWString& Lookup(const BLWString& key) const;
    // Loads every recorded file again into an emptied table; true when every
    // file loaded.
    bool Reload();
    void Clear();

    int32_t GetCount() const { return mTexts.GetCount(); }
    int32_t GetFileCount() const { return mFiles.GetCount(); }

private:
    bool LoadStringFile(const BLString& path);

    void ReportMissing(const BLWString& key) const;

    BLMapTree<BLWString, BLWString> mTexts;
    BLList<BLString> mFiles;
    // the missing ids already reported
    mutable BLMapTree<BLWString, bool> mReported;
};
