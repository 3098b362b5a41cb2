// A converter of the family as the tests need it. It notes its arguments,
// working folder and process id in registro.txt beside itself, then does
// what orden.txt beside itself says:
//   escribir V        writes V as the converter key and runs until killed
//   escribir-salir V  writes V and ends
//   salir             ends without writing
//   fallar            crashes
//   esperar           runs until killed

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace {

std::string carpetaPropia()
{
    char ruta[4096];
    const ssize_t n = readlink("/proc/self/exe", ruta, sizeof ruta - 1);
    if (n <= 0)
        return ".";
    const std::string completa(ruta, std::size_t(n));
    return completa.substr(0, completa.rfind('/'));
}

void escribirClave(const std::string &carpeta, const std::string &valor)
{
    std::ofstream ini(carpeta + "/Zentowin.ini", std::ios::binary | std::ios::trunc);
    ini << "[Transformadores]\r\nTransformado=" << valor << "\r\n";
}

[[noreturn]] void hastaQueLoMaten()
{
    for (;;)
        pause();
}

} // namespace

int main(int argc, char *argv[])
{
    const std::string carpeta = carpetaPropia();
    {
        std::ofstream registro(carpeta + "/registro.txt", std::ios::app);
        char actual[4096] = "";
        if (!getcwd(actual, sizeof actual))
            actual[0] = '\0';
        std::string nombre = argv[0];
        nombre = nombre.substr(nombre.rfind('/') + 1);
        registro << nombre;
        for (int i = 1; i < argc; ++i)
            registro << ' ' << argv[i];
        registro << '|' << actual << '|' << getpid() << '\n';
    }
    std::ifstream archivo(carpeta + "/orden.txt");
    std::string orden, valor;
    archivo >> orden;
    std::getline(archivo, valor);
    if (!valor.empty() && valor.front() == ' ')
        valor.erase(0, 1);
    if (orden == "escribir") {
        escribirClave(carpeta, valor);
        hastaQueLoMaten();
    }
    if (orden == "escribir-salir") {
        escribirClave(carpeta, valor);
        return 0;
    }
    if (orden == "fallar")
        std::abort();
    if (orden == "esperar")
        hastaQueLoMaten();
    return 0;
}
