#pragma once

// Qt slots must not throw. A table operation that fails has told the user in
// the table layer (a refused duplicate, a failed write), so the window stands
// as it was and goes on.

#include "platform/dbase/DbError.h"

template <class F>
void protegido(F &&f)
{
    try {
        f();
    } catch (const dbase::AbortOperation &) {
    } catch (const dbase::DatabaseError &) {
    }
}
