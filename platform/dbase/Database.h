#pragma once

#include "platform/dbase/FieldDef.h"

#include <QString>

#include <vector>

namespace dbase {

class Table;

// A database alias: a name that tables use to find their folder. Names are
// looked up without regard to case ("ZENTOS" finds "Zentos"); the folder may
// be pointed elsewhere at run time and applies to the tables opened after.
// Table names may be given with or without their extension and in any case.
class Database
{
public:
    Database(const QString &name, const QString &folder);
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    static Database *find(const QString &name);
    // Throws DatabaseError for an unknown alias.
    static Database &get(const QString &name);

    const QString &name() const { return m_name; }
    const QString &folder() const { return m_folder; }
    void setFolder(const QString &folder) { m_folder = folder; }

    // The file behind a table name: ".dbf" is added when the name has no
    // extension, and an existing file of another case is found.
    QString filePath(const QString &tableName) const;
    bool tableExists(const QString &tableName) const;

    // Replaces any file of that name with an empty table. Tables open on it see the new file.
    void createTable(const QString &tableName, const TableDef &def);
    // Removes the table, its memo file, its index list and its production index.
    void deleteTable(const QString &tableName);
    // Removes every row; the structure and the indexes stay.
    void emptyTable(const QString &tableName);

    // Closes the tables opened through this database (before pointing it elsewhere).
    void closeTables();

private:
    friend class Table;
    void attach(Table *table) { m_tables.push_back(table); }
    void detach(Table *table);

    QString m_name;
    QString m_folder;
    std::vector<Table *> m_tables;
};

} // namespace dbase
