#pragma once

// What the key assignment reads, kept byte for byte as the last complete
// assignment found it, and what it writes without reading first, kept as it
// left it. The assignment gives the same result when it runs again on its
// own result, so a call that finds all it reads unchanged only has to put
// back what it would write.

#include <cstddef>
#include <memory>
#include <span>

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
    // A copy of a state. Its memory is kept from one copy to the next and
    // only grows, and it is not cleared first: every byte is copied over.
    class Copia
    {
    public:
        // False when memory ran out; the copy is then empty.
        bool dimensionar(std::size_t tamano);
        std::span<std::byte> bytes() const { return {m_datos.get(), m_tamano}; }

    private:
        std::unique_ptr<std::byte[]> m_datos;
        std::size_t m_tamano = 0;
        std::size_t m_capacidad = 0;
    };

    bool sinCambios() const;

    Copia m_leido;
    Copia m_escrito;
    bool m_hayGuardado = false;
};

// What the last complete key assignment left.
EstadoAsignaClav &UltimaAsignaClav();
