#pragma once

#include <algorithm>
#include <vector>

namespace dbase {

// Where row goes among rows sorted by less, after the rows equal to it (as
// std::upper_bound). The last row is asked first: rows that come in order,
// as when a table is filled in its index order, cost one comparison each.
template <class Less>
std::vector<int>::iterator placeAfterEqual(std::vector<int> &rows, int row, Less less)
{
    if (rows.empty() || !less(row, rows.back()))
        return rows.end();
    return std::upper_bound(rows.begin(), rows.end(), row, less);
}

} // namespace dbase
