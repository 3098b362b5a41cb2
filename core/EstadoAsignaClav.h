#pragma once

// What the key assignment reads, kept byte for byte as the last complete
// assignment found it, and what it writes without reading first, kept as it
// left it. The assignment gives the same result when it runs again on its
// own result, so a call that finds all it reads unchanged only has to put
// back what it would write.

#include <cstddef>
#include <vector>

class EstadoAsignaClav
{
public:
    // Keeps the present state; forgets the kept one when memory runs out.
    void guardar();
    // When all the assignment reads is as kept, puts back what it writes
    // and answers true.
    bool recuperar();
    void olvidar();

private:
    bool sinCambios() const;

    std::vector<std::byte> m_leido;
    std::vector<std::byte> m_escrito;
    bool m_hayGuardado = false;
};

// What the last complete key assignment left.
EstadoAsignaClav &UltimaAsignaClav();
