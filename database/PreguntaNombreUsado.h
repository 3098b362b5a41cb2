#pragma once

#include <QByteArray>

// The question before a subject name, teacher, group or room in use is
// deleted ("SAsigUsada"), translated.
QByteArray PreguntaNombreUsado();
