#pragma once

// Qt slots must not throw. A table operation that fails leaves the window
// as it stood, and the user is told why: the row being written, or the page
// being filled, may not have reached the table.

#include "platform/dbase/DbError.h"

// The table layer's error in the program's message box, with the stop icon.
void AvisarErrorTabla(const dbase::DatabaseError &error);

template <class F>
void protegido(F &&f)
{
    try {
        f();
    } catch (const dbase::AbortOperation &) {
        // A row event refused the operation on purpose, having asked or told the user where the rules say so.
    } catch (const dbase::DatabaseError &error) {
        AvisarErrorTabla(error);
    }
}
