/*
 * Drives OtraDistribucionConex, which moves a connection's grid on to another arrangement of its
 * rows and answers 1, or 0 when there is none left. The fixture turns short cell names into a grid
 * for one connection and reads the grid back as text, so that each test compares rows of names.
 * Progress between calls is kept in the global EstadoOtra, which has to be zeroed before a new
 * grid is walked from its beginning.
 */
#include "EscuelaPrueba.h"

#include <map>
#include <string>
#include <vector>

namespace {

// A cell as "A" (a one-unit session of line A), "A0"/"A1" (pieces of a
// two-unit session), "A!" (fixed to a slot) or "" (empty).
class OtraDistribucion : public EscuelaPrueba
{
protected:
    static constexpr int Numero = 7;

    void SetUp() override
    {
        EscuelaPrueba::SetUp();
        for (const char *nombre : {"A", "B", "C", "D", "X", "Y"})
            lineas[nombre] = linea({.asig = nombre});
        std::ranges::fill(EstadoOtra, 0);
    }

    // Builds the grid of connection Numero from cell names. Each cell copies the NCON its line has
    // at that moment, so a test that ties lines together must set NCON before calling this.
    void rejilla(const std::vector<std::vector<std::string>> &filas, int tipo = 1)
    {
        Conex &c = Conexiones[Numero];
        c.Tipo = tipo;
        c.Filas = int(filas.size());
        c.Columnas = 0;
        // The longest row sets the width; cells that shorter rows do not name stay empty.
        for (const auto &fila : filas)
            c.Columnas = std::max(c.Columnas, int(fila.size()));
        // One row more than the levels: the summary row, at index Filas, follows the last of them.
        RejillasConex[Numero].assign(std::size_t(c.Filas + 1) * std::size_t(c.Columnas), CeldaConex{});
        for (CeldaConex &celda : RejillasConex[Numero])
            VaciarCeldaConex(celda);
        MiembrosConex[Numero].clear();
        for (int f = 0; f < c.Filas; ++f)
            for (int k = 0; k < int(filas[std::size_t(f)].size()); ++k) {
                const std::string &texto = filas[std::size_t(f)][std::size_t(k)];
                if (texto.empty())
                    continue;
                const int asig = lineas.at(texto.substr(0, 1));
                CeldaConex &celda = celda_(f, k);
                celda.Asig = asig;
                celda.Unidad = 2;
                celda.NCON = Asigs[std::size_t(asig)].NCON;
                // "A1" is piece 1 of a session of length 2, while "A!" is a single unit with a
                // fixed start. Both pieces of a session carry the line's number in Serie, which
                // ties them together.
                const bool dos = texto.size() > 1 && texto[1] != '!';
                celda.Pieza = std::int16_t(dos ? texto[1] - '0' : 0);
                celda.Longitud = std::int16_t(dos ? 2 : 1);
                celda.Serie = std::int16_t(dos ? asig : Ninguno);
                if (texto.back() == '!')
                    celda.Reservado[0] = 30; // its piece's start
                MiembrosConex[Numero].push_back(asig);
            }
        // The member list ends with -1.
        MiembrosConex[Numero].push_back(-1);
        AgruparColumnasConex(Numero);
    }

    static CeldaConex &celda_(int fila, int columna) { return celda(Numero, fila, columna); }

    // The level rows as their cells' names.
    std::vector<std::string> filas() const
    {
        std::vector<std::string> resultado;
        const Conex &c = Conexiones[Numero];
        for (int f = 0; f < c.Filas; ++f) {
            std::string fila;
            for (int k = 0; k < c.Columnas; ++k) {
                const CeldaConex &x = celda_(f, k);
                // A cell whose line is not in the map shows as "-". The "!" of a fixed cell is not
                // written back, so "X!" reads as "X".
                std::string nombre = "-";
                for (const auto &[n, asig] : lineas)
                    if (asig == x.Asig)
                        nombre = x.Longitud == 2 ? n + std::to_string(x.Pieza) : n;
                fila += (k ? " " : "") + nombre;
            }
            resultado.push_back(fila);
        }
        return resultado;
    }

    std::map<std::string, int> lineas;
};

using Filas = std::vector<std::string>;

TEST_F(OtraDistribucion, TheOdometerWalksTheRowsBelowTheFirstUntilItComesRound)
{
    struct Caso
    {
        const char *nombre;
        std::vector<std::vector<std::string>> rejilla;
        bool ayc; // A and C in ordinary connection 5
        std::vector<Filas> sucesivas;
        bool todas; // every arrangement: the next call answers 0 and changes nothing
    };
    // In the first case the last row turns fastest: C D becomes D C and comes back, and only then
    // does A B turn. Six calls end at the starting grid and the seventh answers 0. With A and C
    // tied, both rows turn in one call; in two levels the upper row stays, so the tied lower one
    // cannot turn.
    const Caso casos[] = {
        {"three rows",
         {{}, {"A", "B"}, {"C", "D"}},
         false,
         {{"", "A B", "D C"}, {"", "A B", "C D"}, {"", "B A", "C D"}, {"", "B A", "D C"}, {"", "B A", "C D"},
          {"", "A B", "C D"}},
         true},
        {"three rows, A and C together", {{}, {"A", "B"}, {"C", "D"}}, true, {{"", "B A", "D C"}}, false},
        {"two levels", {{"A", "B"}, {"C", "D"}}, false, {{"A B", "D C"}, {"A B", "C D"}}, true},
        {"two levels, the lower tied to the upper", {{"A", "B"}, {"C", "D"}}, true, {}, true},
        {"a fixed column stays", {{}, {"A", "B", "X!"}, {"C", "D", "Y"}}, false, {{"", "A B X", "D C Y"}}, false},
        {"a session stays whole", {{}, {"A0", "A1", "B"}}, false, {{"", "B A0 A1"}, {"", "A0 A1 B"}}, true},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nombre);
        std::ranges::fill(EstadoOtra, 0);
        Asigs[std::size_t(lineas["A"])].NCON = Asigs[std::size_t(lineas["C"])].NCON =
            std::int16_t(caso.ayc ? 5 : Ninguno);
        rejilla(caso.rejilla);
        for (std::size_t i = 0; i < caso.sucesivas.size(); ++i) {
            SCOPED_TRACE(i + 1);
            ASSERT_EQ(OtraDistribucionConex(Numero), 1);
            Filas esperadas = caso.sucesivas[i];
            if (esperadas.front().empty())
                esperadas.front() = filas().front(); // row 0 as it was
            EXPECT_EQ(filas(), esperadas);
        }
        if (!caso.todas)
            continue;
        const Filas antes = filas();
        EXPECT_EQ(OtraDistribucionConex(Numero), 0);
        EXPECT_EQ(filas(), antes);
    }
}

TEST_F(OtraDistribucion, OrdinaryConnectionsAndSingleLevelsNeverChange)
{
    rejilla({{"A", "B"}, {"C", "D"}}, 0);
    EXPECT_EQ(OtraDistribucionConex(Numero), 0);
    EXPECT_EQ(filas(), (Filas{"A B", "C D"}));
    // A lone row of type 1 has nothing below its first row to turn, so the grid stays as built.
    rejilla({{"A", "B", "C"}});
    EXPECT_EQ(OtraDistribucionConex(Numero), 0);
    EXPECT_EQ(filas(), Filas{"A B C"});
    EXPECT_EQ(RotarFilaConex(Numero, 1), 0); // no such row
}

TEST_F(OtraDistribucion, MovableColumnsAndTheBlocksOfTheSummaryRow)
{
    rejilla({{}, {"A0", "A1", "B", "X!"}, {"C", "D", "", "Y"}});
    ASSERT_EQ(OtraDistribucionConex(Numero), 1);
    // Column 3 holds the fixed X and reads 0. The fifth entry lies past the four columns and reads
    // 1.
    EXPECT_EQ((std::vector<int>(ColumnaMovible, ColumnaMovible + 5)), (std::vector<int>{1, 1, 1, 0, 1}));
    // A session running on joins its next column's block.
    std::vector<int> bloques;
    // Row 3 is the summary row, below the three levels; its Unidad holds the column's block
    // number.
    for (int k = 0; k < 4; ++k)
        bloques.push_back(celda_(3, k).Unidad);
    const Filas ahora = filas();
    const std::size_t a0 = ahora[1].find("A0") / 3;
    std::vector<int> esperados{1, 2, 3, 4};
    // With A0 in column 0, A1's column shares block 1 and the later ones drop by one, giving 1 1 2
    // 3.
    for (std::size_t k = a0 + 1; k < 4; ++k)
        --esperados[k];
    EXPECT_EQ(bloques, esperados);
}

} // namespace
