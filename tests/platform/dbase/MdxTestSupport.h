#pragma once

#include <QByteArray>
#include <QList>
#include <QSet>

#include <cstdint>
#include <stdexcept>

// A reader and a writer of dBase IV production index files (.MDX) written
// from the format's description alone, sharing no code with the table layer.
//
// File: pages of 512 bytes. Bytes 20-21 of the header give the pages per
// block, 22-23 the block size, 28-29 the tags in use; the tag table holds
// 32-byte entries from byte 544 (page number of the tag header at 0, name at
// 4). Tag header: root page at 0, key length at 12, key item length at 18,
// key expression from 24. Node (one block): key count at 0, entries from 8,
// each a 4-byte pointer and the key; a branch has one more pointer after its
// keys (its last child), a leaf has 0 there.
namespace mdx {

struct Entry
{
    QByteArray key;
    int recNo;
    bool operator==(const Entry &) const = default;
};

inline quint32 u16(const QByteArray &b, qsizetype at)
{
    return std::uint8_t(b.at(at)) | quint32(std::uint8_t(b.at(at + 1))) << 8;
}

inline quint32 u32(const QByteArray &b, qsizetype at)
{
    return u16(b, at) | u16(b, at + 2) << 16;
}

inline void set16(QByteArray &b, qsizetype at, quint32 v)
{
    b[at] = char(v & 0xFF);
    b[at + 1] = char(v >> 8 & 0xFF);
}

inline void set32(QByteArray &b, qsizetype at, quint32 v)
{
    set16(b, at, v & 0xFFFF);
    set16(b, at + 2, v >> 16);
}

struct TagInfo
{
    QByteArray name, expression;
    quint32 headerPage = 0, root = 0;
    int keyLength = 0, itemLength = 0;
};

inline QList<TagInfo> tags(const QByteArray &file)
{
    QList<TagInfo> list;
    const int count = int(u16(file, 28));
    for (int i = 0; i < count; ++i) {
        const qsizetype entry = 544 + 32 * i;
        TagInfo tag;
        tag.headerPage = u32(file, entry);
        tag.name = QByteArray(file.constData() + entry + 4, int(qstrnlen(file.constData() + entry + 4, 11)));
        const qsizetype h = qsizetype(tag.headerPage) * 512;
        tag.root = u32(file, h);
        tag.keyLength = int(u16(file, h + 12));
        tag.itemLength = int(u16(file, h + 18));
        tag.expression = QByteArray(file.constData() + h + 24);
        list.append(tag);
    }
    return list;
}

// The entries of one tag's leaves, left to right.
inline QList<Entry> walk(const QByteArray &file, const QByteArray &tagName)
{
    const int blockSize = int(u16(file, 22));
    for (const TagInfo &tag : tags(file)) {
        if (tag.name != tagName)
            continue;
        QList<Entry> out;
        QSet<quint32> seen;
        auto visit = [&](auto &&self, quint32 page) -> void {
            if (seen.contains(page) || qsizetype(page) * 512 + blockSize > file.size())
                throw std::runtime_error("bad page");
            seen.insert(page);
            const qsizetype node = qsizetype(page) * 512;
            const quint32 n = u32(file, node);
            const qsizetype end = node + 8 + qsizetype(n) * tag.itemLength;
            if (u32(file, end) != 0) {
                for (quint32 i = 0; i <= n; ++i)
                    self(self, u32(file, node + 8 + qsizetype(i) * tag.itemLength));
                return;
            }
            for (quint32 i = 0; i < n; ++i) {
                const qsizetype item = node + 8 + qsizetype(i) * tag.itemLength;
                out.append({file.mid(item + 4, tag.keyLength), int(u32(file, item))});
            }
        };
        visit(visit, tag.root);
        return out;
    }
    throw std::runtime_error("no such tag");
}

// A file with the given tags, each holding its entries in the order given
// (the writer's collation); perLeaf keys a leaf, up to perLeaf + 1 children a
// branch.
struct TagSpec
{
    QByteArray name, expression;
    int keyLength;
    QList<Entry> entries;
};

inline QByteArray write(const QByteArray &tableName, const QList<TagSpec> &tagSpecs, int perLeaf = 20)
{
    const int blockSize = 1024;
    QByteArray file(2048, '\0');
    file[0] = 2;
    file.replace(4, tableName.size(), tableName);
    set16(file, 20, 2);
    set16(file, 22, blockSize);
    file[24] = 1;
    file[25] = 48;
    file[26] = 32;
    set16(file, 28, quint32(tagSpecs.size()));
    auto block = [&] {
        const quint32 page = quint32(file.size() / 512);
        file.append(QByteArray(blockSize, '\0'));
        return page;
    };
    for (int t = 0; t < tagSpecs.size(); ++t) {
        const TagSpec &tagSpec = tagSpecs[t];
        const int item = (tagSpec.keyLength + 7) / 4 * 4;
        const quint32 header = block();
        QList<QPair<quint32, QByteArray>> level; // page and its last key
        for (qsizetype at = 0; at < tagSpec.entries.size() || level.isEmpty(); at += perLeaf) {
            const quint32 page = block();
            const QList<Entry> chunk = tagSpec.entries.mid(at, perLeaf);
            set32(file, qsizetype(page) * 512, quint32(chunk.size()));
            for (int i = 0; i < chunk.size(); ++i) {
                const qsizetype e = qsizetype(page) * 512 + 8 + qsizetype(i) * item;
                set32(file, e, quint32(chunk[i].recNo));
                file.replace(e + 4, tagSpec.keyLength, chunk[i].key.leftJustified(tagSpec.keyLength, ' ', true));
            }
            level.append({page, chunk.isEmpty() ? QByteArray() : chunk.last().key});
        }
        while (level.size() > 1) {
            QList<QPair<quint32, QByteArray>> up;
            for (qsizetype at = 0; at < level.size(); at += perLeaf + 1) {
                const auto children = level.mid(at, perLeaf + 1);
                const quint32 page = block();
                const qsizetype node = qsizetype(page) * 512;
                set32(file, node, quint32(children.size() - 1));
                for (int i = 0; i < children.size(); ++i) {
                    const qsizetype e = node + 8 + qsizetype(i) * item;
                    set32(file, e, children[i].first);
                    if (i + 1 < children.size())
                        file.replace(e + 4, tagSpec.keyLength, children[i].second.leftJustified(tagSpec.keyLength, ' ', true));
                }
                up.append({page, children.last().second});
            }
            level = up;
        }
        const qsizetype h = qsizetype(header) * 512;
        set32(file, h, level.first().first);
        file[h + 9] = 'C';
        set16(file, h + 12, quint32(tagSpec.keyLength));
        set16(file, h + 18, quint32(item));
        file.replace(h + 24, tagSpec.expression.size(), tagSpec.expression);
        const qsizetype entry = 544 + 32 * t;
        set32(file, entry, header);
        file.replace(entry + 4, tagSpec.name.size(), tagSpec.name);
        file[entry + 20] = 'C';
    }
    set32(file, 32, quint32(file.size() / 512));
    return file;
}

} // namespace mdx
