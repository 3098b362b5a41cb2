#pragma once

// A class line of a test's school appended to the core as a document holds
// it: no indices resolved, hours and sessions as given.

#include "core/Tablas.h"

#include "platform/Cp1252.h"

inline Asig &LineaPrueba(const char *asig, const char *grup, const char *prof, const char *horas = "3",
                         const char *sesi = "111")
{
    Asig &a = Asigs[std::size_t(NAsigs)];
    a = AsigVacia();
    a.ID = NAsigs++;
    setField(a.ASIG, asig);
    setField(a.GRUP, grup);
    setField(a.PROF, prof);
    setField(a.NHORAS, horas);
    setField(a.SESI, sesi);
    return a;
}
