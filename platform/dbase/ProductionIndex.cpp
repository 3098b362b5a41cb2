/*
 * Builds an .MDX index in memory from a table's rows and saves it whole; it also loads an existing
 * one to learn its tags, the fields they use and the record order a tag gives. Writing appends a
 * header block and a tree of nodes for each tag, then fills in the name threads and page totals,
 * which need the finished file. ForeignIndex reads the file once in its constructor and keeps a
 * fault found there as text: guards then answers yes for every field, and walk throws. Page
 * numbers count 512-byte pages, also where a block spans several.
 */
#include "platform/dbase/ProductionIndex.h"

#include "platform/Paths.h"
#include "platform/SaveFile.h"
#include "platform/dbase/DbError.h"
#include "platform/dbase/KeyExpression.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cctype>

namespace dbase {

namespace {

// Layout of the file: the header and the tag table fill the first four
// pages; each tag's header and nodes take one block of two pages each.
constexpr int PageSize = 512;
constexpr int BlockPages = 2;
constexpr int BlockSize = PageSize * BlockPages;
constexpr int FirstFreePage = 4;
constexpr int TagTableStart = 512;
constexpr int TagEntrySize = 32;
// The table takes 48 * 32 = 1536 bytes from offset 512 and so ends at 2048, exactly where page 4
// begins.
constexpr int TagSlots = 48; // slot 0 of the table is the header's own
constexpr int MaxTags = TagSlots - 1;
constexpr int TagNameBytes = 11;
// The first four bytes of a node hold its key count; entries start after eight.
constexpr int NodeHeader = 8;
constexpr int ExpressionOffset = 24;
constexpr int ExpressionBytes = 220;

// File header
constexpr int HeaderBlockPages = 20;
constexpr int HeaderBlockSize = 22;
constexpr int HeaderProduction = 24;
constexpr int HeaderTagSlots = 25;
constexpr int HeaderTagEntrySize = 26;
constexpr int HeaderTagsInUse = 28;
constexpr int HeaderPageCount = 32;
constexpr int HeaderUpdated = 44;

// Tag table entry
constexpr int EntryHeaderPage = 0;
constexpr int EntryName = 4;
constexpr int EntryKeyFormat = 15;
constexpr int EntryLeft = 16;
constexpr int EntryRight = 17;
constexpr int EntryBack = 18;
constexpr int EntryReserved = 19;
constexpr int EntryKeyType = 20;

// Tag header
constexpr int TagRoot = 0;
constexpr int TagPageCount = 4;
constexpr int TagKeyFormat = 8;
constexpr int TagKeyType = 9;
constexpr int TagKeyLength = 12;
constexpr int TagMaxKeys = 14;
constexpr int TagItemLength = 18;

constexpr char KeyFormatField = 0x10;

// Stores the low byte first, as do the other number helpers. The buffer must already reach past
// the bytes written.
void put16(QByteArray &b, int at, int v)
{
    b[at] = char(v & 0xFF);
    b[at + 1] = char((v >> 8) & 0xFF);
}

void put32(QByteArray &b, int at, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = char((v >> (8 * i)) & 0xFF);
}

int get16(const QByteArray &b, qsizetype at)
{
    // Without the unsigned casts a byte of 0x80 or more could be extended as a negative number and
    // spoil the result.
    return std::uint8_t(b[at]) | std::uint8_t(b[at + 1]) << 8;
}

quint32 get32(const QByteArray &b, qsizetype at)
{
    return quint32(get16(b, at)) | quint32(get16(b, at + 2)) << 16;
}

void putDate(QByteArray &b, int at, QDate date)
{
    // The year is kept as an offset in one byte: 2024 becomes 124.
    b[at] = char(date.year() - 1900);
    b[at + 1] = char(date.month());
    b[at + 2] = char(date.day());
}

// Each node holds its entries and, after them, the pointer that ends a
// branch (to its last child) or is 0 on a leaf.
int keysPerNode(int itemLength)
{
    // The 4 bytes held back are the closing pointer. A 10-byte key makes items of 16 bytes, so a
    // node takes (1024 - 12) / 16 = 63 keys.
    return (BlockSize - NodeHeader - 4) / itemLength;
}

// A key is a view and not a copy, so the rows it points into must stay in place until the tree is
// written. Record numbers start at 1.
struct Key
{
    QByteArrayView bytes;
    int recNo;
};

// Builds one tag's nodes from its sorted keys, appending blocks to file;
// returns the page of the root.
quint32 writeTree(QByteArray &file, const std::vector<Key> &keys, int keyLength, int itemLength)
{
    const int perNode = keysPerNode(itemLength);
    auto newBlock = [&file] {
        // The page number is taken before the append, while the file's end is still the start of
        // the new block.
        const quint32 page = quint32(file.size() / PageSize);
        file.append(QByteArray(BlockSize, '\0'));
        return page;
    };
    auto putEntry = [&](quint32 page, int i, quint32 pointer, QByteArrayView key) {
        // An entry is the pointer followed by the key. In a leaf the pointer is a record number,
        // in a branch the page of a child.
        const qsizetype at = qsizetype(page) * PageSize + NodeHeader + qsizetype(i) * itemLength;
        put32(file, int(at), pointer);
        std::copy(key.begin(), key.end(), file.begin() + at + 4);
    };

    struct Node
    {
        quint32 page;
        QByteArrayView lastKey;
    };
    std::vector<Node> level;
    // The second condition makes one empty leaf for a table without rows, so that the tag still
    // has a root.
    for (std::size_t start = 0; start < keys.size() || level.empty(); start += std::size_t(perNode)) {
        const quint32 page = newBlock();
        const int n = int(std::min(keys.size() - std::min(start, keys.size()), std::size_t(perNode)));
        put32(file, int(qsizetype(page) * PageSize), quint32(n));
        for (int i = 0; i < n; ++i)
            putEntry(page, i, quint32(keys[start + std::size_t(i)].recNo), keys[start + std::size_t(i)].bytes);
        level.push_back({page, n > 0 ? keys[start + std::size_t(n) - 1].bytes : QByteArrayView()});
    }
    const QByteArray blankKey(keyLength, ' ');
    // Each pass puts the nodes of one level under new branches until a single node, the root, is
    // left. 150 rows at 63 keys a node give three leaves, which get one branch with two keys and
    // three pointers.
    while (level.size() > 1) {
        std::vector<Node> upper;
        for (std::size_t start = 0; start < level.size(); start += std::size_t(perNode) + 1) {
            const std::size_t children = std::min(level.size() - start, std::size_t(perNode) + 1);
            const quint32 page = newBlock();
            const int n = int(children) - 1;
            put32(file, int(qsizetype(page) * PageSize), quint32(n));
            for (int i = 0; i < n; ++i)
                putEntry(page, i, level[start + std::size_t(i)].page, level[start + std::size_t(i)].lastKey);
            putEntry(page, n, level[start + children - 1].page, blankKey);
            // The highest key below a branch is that of its last child; it is handed up for use as
            // the branch's own key one level higher.
            upper.push_back({page, level[start + children - 1].lastKey});
        }
        level = std::move(upper);
    }
    return level.front().page;
}

// The tag table is a binary tree by name: left and right threads to the
// entries of smaller and greater names, back to the parent (numbers from 1).
void threadTags(QByteArray &file, const QList<IndexDef> &tags)
{
    auto entry = [](int number) { return TagTableStart + number * TagEntrySize; };
    // Entry 1 is the root, and the others are hung below it in list order. For the names B, A, C,
    // entry 1 gets 2 on its left and 3 on its right. Equal names go to the right.
    for (int n = 2; n <= tags.size(); ++n) {
        int parent = 1;
        for (;;) {
            const bool left = tags[n - 1].name.toUpper() < tags[parent - 1].name.toUpper();
            const int slot = entry(parent) + (left ? EntryLeft : EntryRight);
            // Zero means no child, which works because the table starts out zeroed and entries
            // count from 1.
            if (file[slot] == 0) {
                file[slot] = char(n);
                file[entry(n) + EntryBack] = char(parent);
                break;
            }
            parent = std::uint8_t(file[slot]);
        }
    }
}

} // namespace

QString productionIndexPath(const QString &dbfPath)
{
    const QFileInfo info(dbfPath);
    // The extension follows the case of the table's: prof.dbf gives prof.mdx and PROF.DBF gives
    // PROF.MDX. A mixed-case or missing suffix gives capitals.
    const bool lower = !info.suffix().isEmpty() && info.suffix() == info.suffix().toLower();
    return nativePath(info.path() + u'/' + info.completeBaseName() + (lower ? QStringLiteral(".mdx") : QStringLiteral(".MDX")));
}

void checkProductionIndexTags(const DbfLayout &layout, const QList<IndexDef> &tags)
{
    if (tags.size() > MaxTags)
        throw DatabaseError(QStringLiteral("A production index holds at most %1 tags.").arg(MaxTags));
    for (const IndexDef &tag : tags) {
        // The constructor itself throws for an unknown or memo field, so the test below deals with
        // fields that exist.
        const KeyExpression key(tag.expression, layout);
        // A name must be shorter than its 11 bytes so that a zero still ends it in the tag table.
        if (key.fields().size() != 1 || layout.field(key.fields().front()).type != FieldType::Character
            || tag.name.isEmpty() || tag.name.size() >= TagNameBytes)
            throw DatabaseError(QStringLiteral("The tag %1 cannot be kept in a production index: it needs a name of "
                                               "up to 10 characters and one character field as its key.")
                                    .arg(QString::fromLatin1(tag.name)));
    }
}

void writeProductionIndex(const QString &dbfPath, const DbfLayout &layout, const QList<IndexDef> &tags,
                          const char *records, int count)
{
    // Comes first because the loop below uses the field numbers without testing them, and because
    // a refused tag must leave the present index file as it is.
    checkProductionIndexTags(layout, tags);
    QByteArray file(FirstFreePage * PageSize, '\0');
    file[0] = 2;
    const QDate today = QDate::currentDate();
    putDate(file, 1, today);
    // 15 characters from offset 4 end at 18, which leaves a zero byte before the block size fields
    // at 20.
    const QByteArray base = QFileInfo(dbfPath).completeBaseName().toUpper().toLatin1().left(15);
    std::copy(base.begin(), base.end(), file.begin() + 4);
    put16(file, HeaderBlockPages, BlockPages);
    put16(file, HeaderBlockSize, BlockSize);
    file[HeaderProduction] = 1;
    file[HeaderTagSlots] = char(TagSlots);
    file[HeaderTagEntrySize] = char(TagEntrySize);
    put16(file, HeaderTagsInUse, int(tags.size()));
    putDate(file, HeaderUpdated, today);

    for (int t = 0; t < tags.size(); ++t) {
        const int field = layout.indexOf(tags[t].expression.trimmed());
        const int keyLength = layout.field(field).length;
        // Pointer and key, rounded up to a multiple of 4 so that the pointers stay aligned: a key
        // of 10 or 12 bytes gives 16, one of 13 gives 20.
        const int itemLength = (keyLength + 4 + 3) / 4 * 4;

        // A negative count is taken as no rows.
        std::vector<Key> keys(std::size_t(std::max(count, 0)));
        for (int row = 0; row < count; ++row)
            keys[std::size_t(row)] = {layout.raw(records + qsizetype(row) * layout.recordLength(), field), row + 1};
        // Other readers search the tree in the collation the table header
        // declares: for Windows ANSI, the byte order of the stored text. The
        // layer's own case- and accent-blind orders never read this file.
        std::stable_sort(keys.begin(), keys.end(), [](const Key &a, const Key &b) {
            // Bytes compare as unsigned, or accented letters above 0x7F would sort before the
            // plain ones where char is signed. The sort is stable, so rows with equal keys stay in
            // record order.
            return std::lexicographical_compare(a.bytes.begin(), a.bytes.end(), b.bytes.begin(), b.bytes.end(),
                                                [](char x, char y) { return std::uint8_t(x) < std::uint8_t(y); });
        });

        // The tag's header block is reserved ahead of its nodes and filled in afterwards, once
        // writeTree has returned the root.
        const quint32 headerPage = quint32(file.size() / PageSize);
        file.append(QByteArray(BlockSize, '\0'));
        const quint32 root = writeTree(file, keys, keyLength, itemLength);

        // An offset and not a pointer, because the appends may have moved the buffer.
        const int at = int(headerPage) * PageSize;
        put32(file, at + TagRoot, root);
        file[at + TagKeyFormat] = KeyFormatField;
        file[at + TagKeyType] = 'C';
        put16(file, at + TagKeyLength, keyLength);
        put16(file, at + TagMaxKeys, keysPerNode(itemLength));
        put16(file, at + TagItemLength, itemLength);
        const QByteArray expression = layout.field(field).name;
        std::copy(expression.begin(), expression.end(), file.begin() + at + ExpressionOffset);

        // The first tag goes to slot 1, as slot 0 is not a tag's.
        const int entry = TagTableStart + (t + 1) * TagEntrySize;
        put32(file, entry + EntryHeaderPage, headerPage);
        const QByteArray name = tags[t].name.toUpper();
        std::copy(name.begin(), name.end(), file.begin() + entry + EntryName);
        file[entry + EntryKeyFormat] = KeyFormatField;
        file[entry + EntryReserved] = 2;
        file[entry + EntryKeyType] = 'C';
    }
    threadTags(file, tags);
    const quint32 pages = quint32(file.size() / PageSize);
    put32(file, HeaderPageCount, pages);
    // The page total is known only after the last tag is built, so each tag's header is found
    // again through its table entry.
    for (int t = 0; t < tags.size(); ++t)
        put32(file, int(get32(file, TagTableStart + (t + 1) * TagEntrySize)) * PageSize + TagPageCount, pages);

    const QString path = productionIndexPath(dbfPath);
    SaveFile out(path);
    if (!out.saveWhole(file))
        throw DatabaseError(QStringLiteral("Cannot write the index file %1: %2").arg(path, out.errorString()));
}

// --- foreign index

ForeignIndex::ForeignIndex(const QString &mdxPath, const DbfLayout &layout)
    : m_path(mdxPath), m_guarded(std::size_t(layout.fieldCount()), false)
{
    QFile file(mdxPath);
    if (!file.open(QIODevice::ReadOnly)) {
        m_error = file.errorString();
        return;
    }
    m_bytes = file.readAll();
    const qsizetype size = m_bytes.size();
    // Four whole pages cover the header and the complete tag table, so the reads of both below
    // stay inside the data.
    if (size < FirstFreePage * PageSize) {
        m_error = QStringLiteral("the file is too short for its header");
        return;
    }
    m_blockSize = get16(m_bytes, HeaderBlockSize);
    const int tagCount = get16(m_bytes, HeaderTagsInUse);
    const int entrySize = std::uint8_t(m_bytes[HeaderTagEntrySize]);
    if (m_blockSize < PageSize || m_blockSize % PageSize != 0 || m_blockSize > size) {
        m_error = QStringLiteral("its block size %1 does not fit the file").arg(m_blockSize);
        return;
    }
    // The limit on tags keeps the loop within the table. The entry size matters only when there is
    // a tag to read.
    if (tagCount > MaxTags || (tagCount > 0 && entrySize != TagEntrySize)) {
        m_error = QStringLiteral("its tag table is damaged");
        return;
    }
    for (int t = 1; t <= tagCount; ++t) {
        const int entry = TagTableStart + t * TagEntrySize;
        const quint32 page = get32(m_bytes, entry + EntryHeaderPage);
        // A name may fill its 11 bytes with no zero after it, so the length is bounded.
        const QByteArray name = QByteArray(m_bytes.constData() + entry + EntryName,
                                           qstrnlen(m_bytes.constData() + entry + EntryName, TagNameBytes))
                                    .trimmed();
        // The page comes from the file and may be as large as 32 bits allow; the 64-bit product
        // cannot overflow. Tags listed before a bad one stay listed.
        if (qint64(page) * PageSize + ExpressionOffset + ExpressionBytes > size) {
            m_error = QStringLiteral("the header of the tag %1 lies past the end of the file").arg(QString::fromLatin1(name));
            return;
        }
        const char *text = m_bytes.constData() + qsizetype(page) * PageSize + ExpressionOffset;
        const QByteArray expression = QByteArray(text, qstrnlen(text, ExpressionBytes)).trimmed();
        m_tags.append({name, expression});
        m_pages.append({name, int(page)});

        const int named = layout.indexOf(expression);
        // A plain field name needs no further parsing.
        if (named >= 0) {
            m_guarded[std::size_t(named)] = true;
            continue;
        }
        // Any other expression: every field it mentions.
        for (qsizetype i = 0; i < expression.size();) {
            if (!std::isalpha(std::uint8_t(expression[i])) && expression[i] != '_') {
                ++i;
                continue;
            }
            // UPPER(NUME)+GRUP is cut into UPPER, NUME and GRUP. A word that is no field of the
            // table marks nothing.
            qsizetype end = i;
            while (end < expression.size() && (std::isalnum(std::uint8_t(expression[end])) || expression[end] == '_'))
                ++end;
            const int f = layout.indexOf(QByteArrayView(expression).sliced(i, end - i));
            if (f >= 0)
                m_guarded[std::size_t(f)] = true;
            i = end;
        }
    }
}

bool ForeignIndex::hasTag(QByteArrayView name) const
{
    return std::any_of(m_tags.begin(), m_tags.end(),
                       [&](const IndexDef &tag) { return QByteArrayView(tag.name).compare(name, Qt::CaseInsensitive) == 0; });
}

// Always throws, so callers go on without a return: walk uses the tag it looked up right after a
// failed search would have ended here.
void ForeignIndex::fail(const QString &what) const
{
    throw DatabaseError(QStringLiteral("The index file %1 is damaged: %2.").arg(m_path, what));
}

void ForeignIndex::requireReadable() const
{
    if (damaged())
        fail(m_error);
}

bool ForeignIndex::guards(int field) const
{
    // A damaged index may depend on fields nobody could read from it, so the answer is yes for
    // whatever field is asked. Otherwise a number outside the table gives no.
    return damaged() || (field >= 0 && std::size_t(field) < m_guarded.size() && m_guarded[std::size_t(field)]);
}

// Follows the tag's nodes from its root with a stack of pages and returns the record numbers of
// the leaves in key order. A fault in the tree throws, so a partial order is not returned.
std::vector<int> ForeignIndex::walk(QByteArrayView tagName, int recordCount) const
{
    requireReadable();
    const auto tag = std::find_if(m_pages.begin(), m_pages.end(), [&](const Tag &t) {
        return QByteArrayView(t.name).compare(tagName, Qt::CaseInsensitive) == 0;
    });
    if (tag == m_pages.end())
        fail(QStringLiteral("it has no tag %1").arg(QString::fromLatin1(tagName)));
    const QString name = QString::fromLatin1(tag->name);
    const qsizetype size = m_bytes.size();
    // The constructor has checked that this header lies inside the file, which covers the fields
    // read here.
    const qsizetype header = qsizetype(tag->headerPage) * PageSize;
    const int keyLength = get16(m_bytes, header + TagKeyLength);
    const int itemLength = get16(m_bytes, header + TagItemLength);
    // An item must hold its pointer and key, and a block must have room for one item and the
    // closing pointer. This also rules out an item length of zero.
    if (keyLength <= 0 || itemLength < keyLength + 4 || NodeHeader + itemLength + 4 > m_blockSize)
        fail(QStringLiteral("the tag %1 has a key length of %2 in blocks of %3 bytes").arg(name).arg(keyLength).arg(m_blockSize));

    auto nodeAt = [&](quint32 page) {
        const qint64 at = qint64(page) * PageSize;
        // Pages 0 to 3 belong to the file header and the tag table and cannot be nodes.
        if (page < FirstFreePage || at + m_blockSize > size)
            fail(QStringLiteral("the tag %1 points to page %2, past the end of the file").arg(name).arg(page));
        return qsizetype(at);
    };

    std::vector<int> recNos;
    std::vector<bool> visited(std::size_t(size / PageSize), false);
    // Depth first, children left to right: the leaves in key order.
    std::vector<quint32> pending{get32(m_bytes, header + TagRoot)};
    while (!pending.empty()) {
        const quint32 page = pending.back();
        pending.pop_back();
        // Must come before the look into visited: it proves that the page number is within that
        // list.
        const qsizetype at = nodeAt(page);
        if (visited[page])
            fail(QStringLiteral("the pages of the tag %1 form a loop at page %2").arg(name).arg(page));
        visited[page] = true;
        const quint32 n = get32(m_bytes, at);
        // Checked in 64 bits before the entries are read, since a damaged count could otherwise
        // lead past the block.
        if (qint64(n) * itemLength + NodeHeader > m_blockSize)
            fail(QStringLiteral("page %1 of the tag %2 holds more keys than fit").arg(page).arg(name));
        auto pointer = [&](quint32 i) { return get32(m_bytes, at + NodeHeader + qsizetype(i) * itemLength); };
        // In a node too full for a closing pointer, that pointer would lie outside the block; such
        // a node is taken as a leaf without reading it.
        const bool endFits = qint64(n) * itemLength + NodeHeader + 4 <= m_blockSize;
        const bool branch = endFits && pointer(n) != 0;
        if (branch) {
            // Pushed from last to first, so the leftmost child is popped next: with n = 2 the
            // order is 2, 1, 0. The closing pointer makes n + 1 children.
            for (quint32 i = n + 1; i-- > 0;)
                pending.push_back(pointer(i));
            continue;
        }
        for (quint32 i = 0; i < n; ++i) {
            const quint32 recNo = pointer(i);
            // The numbers go to the caller as rows of the table, so zero or one past the last
            // record counts as damage.
            if (recNo < 1 || recNo > quint32(recordCount))
                fail(QStringLiteral("the tag %1 names record %2 of a table of %3").arg(name).arg(recNo).arg(recordCount));
            recNos.push_back(int(recNo));
        }
    }
    return recNos;
}

} // namespace dbase
