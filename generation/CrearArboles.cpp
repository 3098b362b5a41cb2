// Writes the condition trees the generation window loads from the program
// folder: CrearArboles <nodos1.tvw> <nodos2.tvw>, the simple search's tree
// with every condition and the advanced search's with those it reads.

#include "generation/ArbolCondiciones.h"

#include "platform/SaveFile.h"

#include <QString>

#include <cstdio>

namespace {

bool escribir(const char *ruta, const ArbolCondiciones &arbol)
{
    if (SaveFile(QString::fromLocal8Bit(ruta)).saveWhole(arbol.Escribir()))
        return true;
    std::fprintf(stderr, "CrearArboles: cannot write %s\n", ruta);
    return false;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: CrearArboles <nodos1.tvw> <nodos2.tvw>\n");
        return 2;
    }
    const ArbolCondiciones completo = ArbolCondiciones::Incorporado();
    return escribir(argv[1], completo) && escribir(argv[2], completo.Solo(CondicionesAvanzadas())) ? 0 : 1;
}
