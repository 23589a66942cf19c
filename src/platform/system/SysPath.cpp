#include "platform/system/SysPath.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <dirent.h>
#include <mutex>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>
#include <unordered_map>
#include <vector>

namespace sys
{

const char kTemporaryPrefix[] = ".~vx";

namespace
{

constexpr char32_t kReplacement = 0xFFFD;
// Malformed UTF-8 bytes compare as values above the Unicode range, so two
// different malformed names never compare equal.
constexpr char32_t kRawByteBase = 0x110000;

// Decodes one code point at `i` and moves past it. A malformed sequence
// yields kRawByteBase + the byte and moves one byte.
char32_t DecodeUtf8(std::string_view s, size_t& i)
{
    const auto b0 = static_cast<unsigned char>(s[i]);
    if (b0 < 0x80)
    {
        ++i;
        return b0;
    }
    int extra = 0;
    char32_t cp = 0;
    char32_t min = 0;
    if ((b0 & 0xE0) == 0xC0)
    {
        extra = 1;
        cp = b0 & 0x1F;
        min = 0x80;
    }
    else if ((b0 & 0xF0) == 0xE0)
    {
        extra = 2;
        cp = b0 & 0x0F;
        min = 0x800;
    }
    else if ((b0 & 0xF8) == 0xF0)
    {
        extra = 3;
        cp = b0 & 0x07;
        min = 0x10000;
    }
    else
    {
        ++i;
        return kRawByteBase + b0;
    }
    if (i + extra >= s.size())
    {
        ++i;
        return kRawByteBase + b0;
    }
    for (int k = 1; k <= extra; ++k)
    {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80)
        {
            ++i;
            return kRawByteBase + b0;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
    {
        ++i;
        return kRawByteBase + b0;
    }
    i += extra + 1;
    return cp;
}

void AppendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80)
        out.push_back(static_cast<char>(cp));
    else if (cp < 0x800)
    {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
    else if (cp < 0x10000)
    {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
    else
    {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

char32_t FoldCase(char32_t cp)
{
    if (cp >= 'A' && cp <= 'Z')
        return cp + 32;
    if (cp >= 0xC0 && cp <= 0xDE && cp != 0xD7)
        return cp + 32;
    return cp;
}

// The order of two names without regard to case, and 0 for names that
// differ only in case.
int CompareFoldedNames(std::string_view a, std::string_view b)
{
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size())
    {
        const char32_t ca = FoldCase(DecodeUtf8(a, i));
        const char32_t cb = FoldCase(DecodeUtf8(b, j));
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    if (i < a.size())
        return 1;
    return j < b.size() ? -1 : 0;
}

std::u32string FoldedCodePoints(std::string_view s)
{
    std::u32string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();)
        out.push_back(FoldCase(DecodeUtf8(s, i)));
    return out;
}

bool MatchFolded(const std::u32string& p, const std::u32string& n)
{
    // Iterative glob with one backtrack point: enough for '*' and '?'.
    size_t pi = 0, ni = 0;
    size_t starP = std::u32string::npos, starN = 0;
    while (ni < n.size())
    {
        if (pi < p.size() && (p[pi] == U'?' || p[pi] == n[ni]))
        {
            ++pi;
            ++ni;
        }
        else if (pi < p.size() && p[pi] == U'*')
        {
            starP = pi++;
            starN = ni;
        }
        else if (starP != std::u32string::npos)
        {
            pi = starP + 1;
            ni = ++starN;
        }
        else
            return false;
    }
    while (pi < p.size() && p[pi] == U'*')
        ++pi;
    return pi == p.size();
}

std::string JoinPath(const std::string& prefix, std::string_view name)
{
    if (prefix.empty())
        return std::string(name);
    std::string out = prefix;
    if (out.back() != '/')
        out.push_back('/');
    out.append(name);
    return out;
}

std::string CurrentFolder()
{
    // on the stack: every relative folder the listing cache keys asks for it
    char buf[PATH_MAX];
    if (getcwd(buf, sizeof(buf)) == nullptr)
        return std::string();
    return std::string(buf);
}

bool Exists(const std::string& path)
{
    struct stat st;
    return lstat(path.empty() ? "." : path.c_str(), &st) == 0;
}

// Whether the first `length` bytes of `path` name something, asked without
// a copy: the byte after them stands in for the end while it is asked.
bool PrefixExists(std::string& path, size_t length)
{
    if (length == 0 || length >= path.size())
        return Exists(length == 0 ? std::string() : path);
    const char kept = path[length];
    path[length] = '\0';
    struct stat st;
    const bool exists = lstat(path.c_str(), &st) == 0;
    path[length] = kept;
    return exists;
}

// What identifies a folder and its contents without listing it: a folder
// whose stamp is unchanged holds the same names.
struct Stamp
{
    dev_t device = 0;
    ino_t inode = 0;
    struct timespec modified = {};
    struct timespec changed = {};
};

bool SameTime(const struct timespec& a, const struct timespec& b)
{
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

bool Unchanged(const std::string& folder, const Stamp& stamp)
{
    struct stat st;
    if (::stat(folder.empty() ? "." : folder.c_str(), &st) != 0)
        return false;
    return st.st_dev == stamp.device && st.st_ino == stamp.inode && SameTime(st.st_mtim, stamp.modified) &&
           SameTime(st.st_ctim, stamp.changed);
}

// File systems stamp a change to a folder with a coarse clock (a timer tick on
// most, two seconds on FAT): a folder changed this close to its listing may
// change again without a new stamp, so such a listing is not trusted to prove
// a name missing until it is taken again later.
std::atomic<int64_t> gSettleNs{2'000'000'000};

// The listing cache: folder (absolute, normalised) -> its names sorted without
// regard to case. Temporary names of replacing writes are never listed.
class FolderCache
{
public:
    // Finds `name` in the folder without regard to case. The answer is
    // checked on disk; a stale or missing answer rescans the folder once,
    // unless the folder is provably unchanged since its listing was taken
    // (see Listing::settled).
    // A miss that the folder's settled listing proves sets `proven` and the
    // folder's stamp in `provenBy`.
    bool Find(const std::string& folder, std::string_view name, std::string& found, Stamp& provenBy,
              bool& proven)
    {
        proven = false;
        const std::string key = KeyOf(folder);
        std::lock_guard<std::mutex> lock(mMutex);
        bool scanned = false;
        auto it = mFolders.find(key);
        if (it == mFolders.end())
        {
            it = Scan(key, folder);
            scanned = true;
        }
        for (;;)
        {
            if (it != mFolders.end())
            {
                // The names are sorted without regard to case (then by
                // their bytes): the first that matches is where the names
                // stop sorting before `name`.
                const auto& names = it->second.names;
                auto pos = std::partition_point(names.begin(), names.end(),
                                                [&](const std::string& n)
                                                { return CompareFoldedNames(n, name) < 0; });
                if (pos != names.end() && !NamesEqualNoCase(*pos, name))
                    pos = names.end();
                if (pos != names.end() && Exists(JoinPath(folder, *pos)))
                {
                    found = *pos;
                    return true;
                }
                // A name the listing lacks is missing for sure while the
                // folder still carries the stamp it had when it was listed.
                if (pos == names.end() && it->second.settled &&
                    (scanned || Unchanged(folder, it->second.stamp)))
                {
                    provenBy = it->second.stamp;
                    proven = true;
                    return false;
                }
            }
            if (scanned)
                return false;
            it = Scan(key, folder);
            scanned = true;
        }
    }

    void NoteCreated(std::string_view realPath)
    {
        std::string parent, name;
        if (!Split(realPath, parent, name))
            return;
        std::lock_guard<std::mutex> lock(mMutex);
        mMisses.clear();
        auto it = mFolders.find(parent);
        if (it == mFolders.end())
            return;
        auto& names = it->second.names;
        auto pos = std::lower_bound(names.begin(), names.end(), name,
                                    [](const std::string& a, const std::string& b)
                                    { return CompareNamesNoCase(a, b) < 0; });
        if (pos == names.end() || *pos != name)
            names.insert(pos, name);
    }

    void NoteRemoved(std::string_view realPath)
    {
        std::string parent, name;
        if (!Split(realPath, parent, name))
            return;
        std::lock_guard<std::mutex> lock(mMutex);
        mMisses.clear();
        auto it = mFolders.find(parent);
        if (it != mFolders.end())
        {
            auto& names = it->second.names;
            names.erase(std::remove(names.begin(), names.end(), name), names.end());
        }
        // A removed folder takes its own listing and everything below with it.
        const std::string self = JoinPath(parent, name);
        const std::string below = self + "/";
        for (auto i = mFolders.begin(); i != mFolders.end();)
        {
            if (i->first == self || i->first.compare(0, below.size(), below) == 0)
                i = mFolders.erase(i);
            else
                ++i;
        }
    }

    void Clear()
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mFolders.clear();
        mMisses.clear();
    }

    // True when `path` was found missing in `folder` and that folder is
    // still the same, unchanged folder: the same walk would miss again.
    bool KnownMissing(const std::string& path)
    {
        std::lock_guard<std::mutex> lock(mMutex);
        auto it = mMisses.find(path);
        if (it == mMisses.end())
            return false;
        if (Unchanged(it->second.folder, it->second.stamp))
            return true;
        mMisses.erase(it);
        return false;
    }

    void NoteMissing(const std::string& path, const std::string& folder, const Stamp& stamp)
    {
        std::lock_guard<std::mutex> lock(mMutex);
        if (mMisses.size() >= kMaxMisses)
            mMisses.clear();
        mMisses.insert_or_assign(path, Miss{folder, stamp});
    }

private:
    static constexpr size_t kMaxFolders = 4096;
    static constexpr size_t kMaxMisses = 4096;

    struct Listing
    {
        std::vector<std::string> names;
        Stamp stamp;
        bool settled = false;
    };

    static int64_t Nanoseconds(const struct timespec& t)
    {
        return static_cast<int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
    }

    static std::string KeyOf(std::string_view folder)
    {
        std::string abs;
        if (!folder.empty() && folder.front() == '/')
            abs = std::string(folder);
        else
            abs = JoinPath(CurrentFolder(), folder);
        std::string key = NormalizeLexically(abs);
        if (key.size() > 1 && key.back() == '/')
            key.pop_back();
        return key;
    }

    static bool Split(std::string_view realPath, std::string& parent, std::string& name)
    {
        std::string path = ToSlashes(realPath);
        while (path.size() > 1 && path.back() == '/')
            path.pop_back();
        const size_t slash = path.rfind('/');
        name = slash == std::string::npos ? path : path.substr(slash + 1);
        if (name.empty() || name == "." || name == "..")
            return false;
        parent = KeyOf(slash == std::string::npos ? std::string_view()
                                                  : std::string_view(path).substr(0, slash + 1));
        return true;
    }

    std::unordered_map<std::string, Listing>::iterator Scan(const std::string& key, const std::string& folder)
    {
        Listing listing;
        struct timespec now = {};
        clock_gettime(CLOCK_REALTIME, &now);
        DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
        if (dir == nullptr)
        {
            mFolders.erase(key);
            return mFolders.end();
        }
        struct stat st;
        if (::fstat(dirfd(dir), &st) == 0)
        {
            listing.stamp.device = st.st_dev;
            listing.stamp.inode = st.st_ino;
            listing.stamp.modified = st.st_mtim;
            listing.stamp.changed = st.st_ctim;
            const int64_t settledBefore = Nanoseconds(now) - gSettleNs.load();
            listing.settled =
                Nanoseconds(st.st_mtim) < settledBefore && Nanoseconds(st.st_ctim) < settledBefore;
        }
        while (dirent* e = readdir(dir))
        {
            std::string_view n(e->d_name);
            if (n == "." || n == ".." || IsTemporaryName(n))
                continue;
            listing.names.emplace_back(n);
        }
        closedir(dir);
        std::sort(listing.names.begin(), listing.names.end(),
                  [](const std::string& a, const std::string& b) { return CompareNamesNoCase(a, b) < 0; });
        if (mFolders.size() >= kMaxFolders)
            mFolders.clear();
        auto [it, inserted] = mFolders.insert_or_assign(key, std::move(listing));
        (void)inserted;
        return it;
    }

    // A path missed by a walk that spelled every folder on the way exactly
    // and stopped at `folder`, whose settled listing lacked the next name.
    struct Miss
    {
        std::string folder;
        Stamp stamp;
    };

    std::mutex mMutex;
    std::unordered_map<std::string, Listing> mFolders;
    std::unordered_map<std::string, Miss> mMisses;
};

FolderCache& Cache()
{
    static FolderCache cache;
    return cache;
}

std::vector<std::string_view> SplitComponents(std::string_view path)
{
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (start <= path.size())
    {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos)
            end = path.size();
        if (end > start)
            parts.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

// Walks the components of `path`, matching each one without regard to case
// when its exact spelling is missing. With `lastMayBeNew`, a last component
// that matches nothing keeps its spelling.
bool Walk(std::string_view rawPath, bool lastMayBeNew, std::string& real)
{
    const std::string path = ToSlashes(rawPath);
    if (path.empty())
        return false;
    const bool absolute = path.front() == '/';
    const bool trailing = path.size() > 1 && path.back() == '/';
    const auto parts = SplitComponents(path);

    // The walk below starts after the leading parts that exist as spelled.
    // A path that exists has every leading part existing as well, so those
    // are found by asking for the parent first (most paths asked for miss,
    // if at all, in their last part) and then by halving, instead of one
    // lstat a part: the program's start asks for thousands of paths.
    // The leading parts joined are prefixes of the whole path joined: one
    // string and the lengths of its prefixes.
    std::string joined = absolute ? "/" : "";
    std::vector<size_t> leading(parts.size() + 1);
    leading[0] = joined.size();
    for (size_t i = 0; i < parts.size(); ++i)
    {
        if (!joined.empty() && joined.back() != '/')
            joined.push_back('/');
        joined.append(parts[i]);
        leading[i + 1] = joined.size();
    }
    size_t start = 0;
    if (parts.size() >= 2)
    {
        size_t missing = parts.size() - 1;
        if (PrefixExists(joined, leading[missing]))
            start = missing;
        else
        {
            while (missing - start > 1)
            {
                const size_t middle = start + (missing - start) / 2;
                if (PrefixExists(joined, leading[middle]))
                    start = middle;
                else
                    missing = middle;
            }
        }
    }

    joined.resize(leading[start]);
    std::string prefix = std::move(joined);
    bool spelledExactly = true;
    for (size_t i = start; i < parts.size(); ++i)
    {
        const std::string_view part = parts[i];
        const bool last = i + 1 == parts.size();
        std::string candidate = JoinPath(prefix, part);
        if (part == "." || part == ".." || Exists(candidate))
        {
            prefix = std::move(candidate);
            continue;
        }
        std::string found;
        Stamp provenBy;
        bool proven = false;
        if (Cache().Find(prefix, part, found, provenBy, proven))
        {
            prefix = JoinPath(prefix, found);
            spelledExactly = false;
            continue;
        }
        if (last && lastMayBeNew)
        {
            prefix = std::move(candidate);
            continue;
        }
        // Remembered only when every folder on the way was spelled exactly:
        // a folder matched without regard to case could later be shadowed
        // by one of the exact spelling, which this walk would then enter.
        if (!lastMayBeNew && spelledExactly && proven)
            Cache().NoteMissing(path, prefix, provenBy);
        return false;
    }
    // assign(1, c), not "= text": GCC 12 warns wrongly (-Wrestrict) about
    // the copy a literal assignment inlines
    if (parts.empty())
        prefix.assign(1, absolute ? '/' : '.');
    if (trailing && prefix.back() != '/')
        prefix.push_back('/');
    real = std::move(prefix);
    return true;
}

} // namespace

std::string Utf16ToUtf8(std::u16string_view text)
{
    // Most paths are ASCII: copied unit by unit into their room at once
    // (every file look-up converts several).
    size_t ascii = 0;
    while (ascii < text.size() && text[ascii] < 0x80)
        ++ascii;
    std::string out(ascii, '\0');
    for (size_t i = 0; i < ascii; ++i)
        out[i] = static_cast<char>(text[i]);
    if (ascii == text.size())
        return out;
    out.reserve(text.size() + 8);
    for (size_t i = ascii; i < text.size(); ++i)
    {
        char32_t cp = text[i];
        if (cp >= 0xD800 && cp <= 0xDBFF)
        {
            if (i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF)
            {
                cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
                ++i;
            }
            else
                cp = kReplacement;
        }
        else if (cp >= 0xDC00 && cp <= 0xDFFF)
            cp = kReplacement;
        AppendUtf8(out, cp);
    }
    return out;
}

std::u16string Utf8ToUtf16(std::string_view text)
{
    std::u16string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();)
    {
        char32_t cp = DecodeUtf8(text, i);
        if (cp >= kRawByteBase)
            cp = kReplacement;
        if (cp >= 0x10000)
        {
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        }
        else
            out.push_back(static_cast<char16_t>(cp));
    }
    return out;
}

int CompareNamesNoCase(std::string_view a, std::string_view b)
{
    const int folded = CompareFoldedNames(a, b);
    if (folded != 0)
        return folded;
    const int raw = a.compare(b);
    return raw < 0 ? -1 : (raw > 0 ? 1 : 0);
}

bool NamesEqualNoCase(std::string_view a, std::string_view b)
{
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size())
    {
        if (FoldCase(DecodeUtf8(a, i)) != FoldCase(DecodeUtf8(b, j)))
            return false;
    }
    return i == a.size() && j == b.size();
}

bool MatchWildcard(std::string_view pattern, std::string_view name)
{
    const std::u32string p = FoldedCodePoints(pattern);
    const std::u32string n = FoldedCodePoints(name);
    if (MatchFolded(p, n))
        return true;
    if (p.size() >= 2 && p[p.size() - 2] == U'.' && p.back() == U'*')
        return MatchFolded(p.substr(0, p.size() - 2), n);
    return false;
}

std::string ToSlashes(std::string_view path)
{
    std::string out(path);
    std::replace(out.begin(), out.end(), '\\', '/');
    return out;
}

// One pass over the path, building the result in place: a program start
// normalises tens of thousands of paths (every look-up checks its tree), and
// a list of the parts cost allocations that showed in every start.
std::string NormalizeLexically(std::string_view path)
{
    if (path.empty())
        return std::string();
    const auto isSlash = [](char c) { return c == '/' || c == '\\'; };
    const bool absolute = isSlash(path.front());
    const bool trailing = isSlash(path.back());
    std::string out;
    out.reserve(path.size() + 1);
    if (absolute)
        out.push_back('/');
    const size_t root = out.size();
    // The parts kept that are not "..": a ".." is kept only before them all.
    size_t named = 0;
    for (size_t i = 0; i < path.size();)
    {
        while (i < path.size() && isSlash(path[i]))
            ++i;
        const size_t start = i;
        while (i < path.size() && !isSlash(path[i]))
            ++i;
        const std::string_view part = path.substr(start, i - start);
        if (part.empty() || part == ".")
            continue;
        if (part == "..")
        {
            if (named > 0)
            {
                const size_t cut = out.rfind('/');
                out.resize(cut == std::string::npos || cut < root ? root : cut);
                --named;
                continue;
            }
            if (absolute)
                continue;
        }
        else
            ++named;
        if (out.size() > root)
            out.push_back('/');
        out.append(part);
    }
    if (out.empty())
        out.assign(1, '.'); // not "= text": see Walk
    if (trailing && out.back() != '/')
        out.push_back('/');
    return out;
}

bool IsInsideFolder(std::string_view path, std::string_view folder)
{
    std::string p = NormalizeLexically(path);
    std::string f = NormalizeLexically(folder);
    if (p.empty() || f.empty() || p.front() != '/' || f.front() != '/')
        return false;
    while (p.size() > 1 && p.back() == '/')
        p.pop_back();
    while (f.size() > 1 && f.back() == '/')
        f.pop_back();
    if (f == "/")
        return true;
    return p == f || (p.size() > f.size() && p.compare(0, f.size(), f) == 0 && p[f.size()] == '/');
}

bool FollowPath(std::string_view rawPath, std::string& real)
{
    std::string path = ToSlashes(rawPath);
    if (path.empty())
        return false;
    if (path.front() != '/')
    {
        const std::string here = CurrentFolder();
        if (here.empty())
            return false;
        path = JoinPath(here, path);
    }
    const auto parts = SplitComponents(path);
    // The deepest leading part that exists, the whole path first; "/" always
    // does.
    for (size_t n = parts.size() + 1; n-- > 0;)
    {
        std::string prefix = "/";
        for (size_t i = 0; i < n; ++i)
            prefix = JoinPath(prefix, parts[i]);
        std::string found;
        if (n > 0 && !ResolveExisting(prefix, found))
            continue;
        if (n == 0)
            found = prefix;
        char* resolved = realpath(found.c_str(), nullptr);
        if (resolved == nullptr)
            return false;
        std::string out = resolved;
        std::free(resolved);
        for (size_t i = n; i < parts.size(); ++i)
            out = JoinPath(out, parts[i]);
        real = NormalizeLexically(out);
        return true;
    }
    return false;
}

bool StaysInsideFolder(std::string_view path, std::string_view folder)
{
    std::string realPath;
    std::string realFolder;
    return FollowPath(path, realPath) && FollowPath(folder, realFolder) &&
           IsInsideFolder(realPath, realFolder);
}

bool ResolveExisting(std::string_view path, std::string& real)
{
    const std::string slashed = ToSlashes(path);
    if (!slashed.empty() && Exists(slashed))
    {
        real = slashed;
        return true;
    }
    if (Cache().KnownMissing(slashed))
        return false;
    return Walk(slashed, false, real);
}

bool ResolveForCreate(std::string_view path, std::string& real)
{
    std::string slashed = ToSlashes(path);
    while (slashed.size() > 1 && slashed.back() == '/')
        slashed.pop_back();
    if (slashed.empty())
        return false;
    return Walk(slashed, true, real);
}

void PathCacheNoteCreated(std::string_view realPath)
{
    Cache().NoteCreated(realPath);
}

void PathCacheNoteRemoved(std::string_view realPath)
{
    Cache().NoteRemoved(realPath);
}

void PathCacheClear()
{
    Cache().Clear();
}

int64_t PathCacheSetSettleTime(int64_t nanoseconds)
{
    return gSettleNs.exchange(nanoseconds);
}

bool IsTemporaryName(std::string_view name)
{
    return name.size() >= sizeof(kTemporaryPrefix) - 1 &&
           name.compare(0, sizeof(kTemporaryPrefix) - 1, kTemporaryPrefix) == 0;
}

} // namespace sys
