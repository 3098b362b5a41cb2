#pragma once

#include "platform/dbase/DbfLayout.h"
#include "platform/dbase/FieldDef.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <vector>

namespace dbase {

// The dBase IV production index (.MDX) beside a table: a file of 512-byte
// pages holding, per tag, a B-tree of keys and record numbers. Other programs
// open a table with it when the table header's production-index flag is set.

// The .MDX of a table: an existing file of that name in any case, else the
// table's name with ".MDX" (".mdx" beside a lower-case ".dbf").
QString productionIndexPath(const QString &dbfPath);

// Writes the whole file for tags that each name one character field,
// ascending, not unique, with every row the table holds, deleted ones too (as
// dBase keeps them). The file replaces the old one only once complete.
// Throws DatabaseError when the file cannot be written or a tag has another key.
void writeProductionIndex(const QString &dbfPath, const DbfLayout &layout, const QList<IndexDef> &tags,
                          const char *records, int count);
// Throws DatabaseError for a tag the writer cannot keep.
void checkProductionIndexTags(const DbfLayout &layout, const QList<IndexDef> &tags);

// An .MDX written by another program, read and never written. Reading it
// never throws: what cannot be read is reported when a tag is chosen.
class ForeignIndex
{
public:
    ForeignIndex() = default;
    ForeignIndex(const QString &mdxPath, const DbfLayout &layout);

    const QString &path() const { return m_path; }
    // The tags as name and key expression, as the file writes them.
    const QList<IndexDef> &tags() const { return m_tags; }
    bool hasTag(QByteArrayView name) const;
    // True when the file could not be read far enough to know its tags.
    bool damaged() const { return !m_error.isEmpty(); }
    // Throws DatabaseError naming the file when it is damaged.
    void requireReadable() const;

    // Whether writing field f would leave a key of some tag stale. Every field
    // is, while the tags cannot be read.
    bool guards(int field) const;

    // The live rows of a table of recordCount rows in the order of the tag's
    // leaf pages; rows the tag lacks follow in physical order. isDeleted(row)
    // tells the rows to skip. Throws DatabaseError naming the file for a
    // damaged tag (a page past the file, a walk that loops, a record number
    // past the table, an impossible key length).
    template <class Deleted>
    std::vector<int> order(QByteArrayView tag, int recordCount, Deleted isDeleted) const
    {
        std::vector<int> rows;
        std::vector<bool> listed(std::size_t(recordCount), false);
        for (int recNo : walk(tag, recordCount)) {
            const int row = recNo - 1;
            if (!listed[std::size_t(row)] && !isDeleted(row))
                rows.push_back(row);
            listed[std::size_t(row)] = true;
        }
        for (int row = 0; row < recordCount; ++row)
            if (!listed[std::size_t(row)] && !isDeleted(row))
                rows.push_back(row);
        return rows;
    }

private:
    struct Tag
    {
        QByteArray name;
        int headerPage = 0;
    };

    // Record numbers as the leaf pages give them, from 1.
    std::vector<int> walk(QByteArrayView tag, int recordCount) const;
    [[noreturn]] void fail(const QString &what) const;

    QString m_path;
    QByteArray m_bytes;
    int m_blockSize = 0;
    QList<IndexDef> m_tags;
    QList<Tag> m_pages;
    std::vector<bool> m_guarded;
    QString m_error;
};

} // namespace dbase
