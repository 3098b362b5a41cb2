/*
 * Connects a source to at most one table at a time and passes that table's events to the links
 * first, then to the callback.
 */
#include "platform/dbase/DataSource.h"

#include "platform/dbase/Table.h"

#include <algorithm>

namespace dbase {

DataSource::DataSource(Table *table)
{
    setTable(table);
}

DataSource::~DataSource()
{
    setTable(nullptr);
}

void DataSource::setTable(Table *table)
{
    if (m_table)
        std::erase(m_table->m_sources, this);
    m_table = table;
    if (m_table)
        m_table->m_sources.push_back(this);
}

void DataSource::removeLink(DataLink *link)
{
    std::erase(m_links, link);
}

void DataSource::dataEvent(DataEvent event, Field *field)
{
    // Goes over a copy, so a link may add or remove links while it handles the event.
    for (DataLink *link : std::vector(m_links))
        link->dataEvent(event, field);
    if (onDataChange)
        onDataChange(event == DataEvent::FieldChanged ? field : nullptr);
}

void DataSource::updateData()
{
    if (onUpdateData)
        onUpdateData();
}

} // namespace dbase
