/*
 * Checks how comments are saved to and read from one shared record table, where a record belongs
 * to an entity by the pair of kind letter and ID. Text travels through the global buffer
 * ComentarioIntercambio: a test fills it before GuardarComentario and inspects it after
 * LeerComentario. The entity tables, their counts and the records are globals too, so the fixture
 * rebuilds them before each test and releases the entity tables afterwards.
 */
#include "core/Comentarios.h"

#include "core/Tablas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string_view>

namespace {

// Two teachers, two groups and one room, each with its index as its ID; the
// comment table as small as the entities need plus a few records past the
// scanned range.
class Comentarios : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (auto *tabla : {&Profes, &Grupos, &Aulas}) {
            tabla->assign(2, Entidad{});
            (*tabla)[0].ID = 0;
            (*tabla)[1].ID = 1;
        }
        NProfes = 2;
        NGrupos = 2;
        NAulas = 1;
        // With 2 + 2 + 1 entities in use, records 0 to 4 are scanned and 5 to 7 lie beyond the
        // range.
        ComentariosEnt.assign(8, libre());
        std::ranges::fill(ComentarioIntercambio, '\0');
    }
    void TearDown() override
    {
        LiberarTablas();
        NProfes = NGrupos = NAulas = 0;
    }

    static ComentarioEnt libre()
    {
        ComentarioEnt c{};
        // Zero is a valid ID here, so a zeroed record would not count as free; Ninguno marks it.
        c.ID = Ninguno;
        return c;
    }
    static ComentarioEnt comentario(char tipo, std::int32_t id, const char *texto)
    {
        ComentarioEnt c{};
        c.Tipo = tipo;
        c.ID = id;
        // The copy is unchecked: the text and its terminator must fit in Texto.
        std::strcpy(c.Texto, texto);
        return c;
    }
    static void poner(const char *texto) { std::strcpy(ComentarioIntercambio, texto); }
    static std::string_view leido() { return ComentarioIntercambio; }
};

TEST_F(Comentarios, EachEntityKeepsItsOwnCommentByKind)
{
    poner("tutor de 1A");
    GuardarComentario(Grupos, 1);
    poner("jefe de estudios");
    GuardarComentario(Profes, 1);

    ASSERT_TRUE(LeerComentario(Grupos, 1));
    EXPECT_EQ(leido(), "tutor de 1A");
    ASSERT_TRUE(LeerComentario(Profes, 1));
    EXPECT_EQ(leido(), "jefe de estudios");
    EXPECT_FALSE(LeerComentario(Aulas, 1));
    // The failed read has to clear the buffer, which still held the teacher's text from the read
    // before.
    EXPECT_EQ(leido(), "");
    EXPECT_FALSE(LeerComentario(Profes, 0));
}

TEST_F(Comentarios, SavingAgainOverwritesTheEntitysOwnRecord)
{
    ComentariosEnt[0] = comentario('G', 0, "otro");
    // Record 1 stays free ahead of this one, so a save that took the first free record would be
    // caught.
    ComentariosEnt[2] = comentario('P', 1, "antes");
    poner("despues");

    GuardarComentario(Profes, 1);

    EXPECT_EQ(std::string_view(ComentariosEnt[2].Texto), "despues");
    EXPECT_EQ(ComentariosEnt[1].ID, Ninguno) << "a free record was taken although the teacher had one";
}

TEST_F(Comentarios, AnEmptyBufferLeavesTheOldComment)
{
    ComentariosEnt[0] = comentario('P', 0, "antes");

    // SetUp left the buffer empty, so this save has nothing to store.
    GuardarComentario(Profes, 0);

    ASSERT_TRUE(LeerComentario(Profes, 0));
    EXPECT_EQ(leido(), "antes");
}

TEST_F(Comentarios, ReadingKeepsTheFirstOfTwoRecordsAndFreesTheSecond)
{
    ComentariosEnt[1] = comentario('P', 0, "primero");
    ComentariosEnt[2] = comentario('G', 0, "del grupo");
    ComentariosEnt[3] = comentario('P', 0, "segundo");

    ASSERT_TRUE(LeerComentario(Profes, 0));

    EXPECT_EQ(leido(), "primero");
    EXPECT_EQ(ComentariosEnt[1].ID, 0);
    EXPECT_EQ(ComentariosEnt[2].ID, 0) << "the group's comment is another entity's";
    EXPECT_EQ(ComentariosEnt[3].ID, Ninguno);
    EXPECT_EQ(ComentariosEnt[3].Texto[0], '\0');
}

TEST_F(Comentarios, OnlyTheRecordsOfTheEntitiesInUseAreScanned)
{
    // Five entities: records 0 to 4 are scanned.
    for (int i = 0; i < 5; ++i)
        ComentariosEnt[std::size_t(i)] = comentario('A', 1, "ocupado");
    ComentariosEnt[5] = comentario('P', 0, "fuera");

    EXPECT_FALSE(LeerComentario(Profes, 0));

    // Records 5 to 7 are now free while 0 to 4 get filled, so only a save that looks past the
    // range could find room.
    std::ranges::fill(ComentariosEnt, libre());
    for (int i = 0; i < 5; ++i)
        ComentariosEnt[std::size_t(i)] = comentario('A', 0, "ocupado");
    poner("sin sitio");
    GuardarComentario(Profes, 0);
    EXPECT_TRUE(std::ranges::all_of(ComentariosEnt, [](const ComentarioEnt &c) { return c.Tipo != 'P'; }));
}

TEST_F(Comentarios, AFullTextKeepsItsTerminatorBothWays)
{
    ComentarioEnt lleno = comentario('P', 0, "");
    // This overwrites the terminator as well, so the read must cut the text to TamComentarioEnt -
    // 1 characters.
    std::ranges::fill(lleno.Texto, 'x');
    ComentariosEnt[0] = lleno;

    ASSERT_TRUE(LeerComentario(Profes, 0));
    EXPECT_EQ(leido().size(), std::size_t(TamComentarioEnt - 1));

    // The buffer has no terminator now and must not go through leido() until something restores
    // one.
    std::ranges::fill(ComentarioIntercambio, 'y');
    GuardarComentario(Grupos, 0);
    // Record 0 belongs to the teacher, so the group's comment lands in the next free one.
    const ComentarioEnt &guardado = ComentariosEnt[1];
    EXPECT_EQ(guardado.Tipo, 'G');
    EXPECT_EQ(std::string_view(guardado.Texto).size(), std::size_t(TamComentarioEnt - 1));
}

TEST_F(Comentarios, AnIndexOutsideTheTableHasNoComment)
{
    ComentariosEnt[0] = comentario('P', 0, "algo");
    // Both sides of the valid range 0 to 1 are tried.
    for (const int indice : {-1, 2}) {
        // Refilled on each pass, because a failed read can empty the buffer and an empty save
        // would prove nothing.
        poner("nada");
        GuardarComentario(Profes, indice);
        EXPECT_FALSE(LeerComentario(Profes, indice)) << indice;
    }
    EXPECT_TRUE(std::ranges::none_of(ComentariosEnt, [](const ComentarioEnt &c) {
        return std::string_view(c.Texto) == "nada";
    }));
}

} // namespace
