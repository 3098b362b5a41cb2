#pragma once

// Gives every subject whose teacher is still to be chosen ("*") a teacher
// distribution row for its group's level and course, so that the check of
// the distribution can ask the user to fill it in. The new rows name no
// teacher. Stops silently when the table is full. Reads the indices of the
// last key assignment. Returns how many rows it added.
int CompletarAsigProf();
