// FET schools laid into the core tables: groups, class lines, connections
// and forbidden cells as the generation will read them.

#include "EscuelaFet.h"

#include "core/Estructura.h"
#include "core/Tablas.h"

#include "platform/Cp1252.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

class EscuelaFet : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(ReservarTablas()); }
    void TearDown() override { LiberarTablas(); }

    ResumenFet cargar(const std::string &cuerpo)
    {
        const std::string fet = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<fet version=\"5.41.0\">\n"
                                "<Institution_Name>Prueba</Institution_Name>\n"
                                "<Days_List><Day><Name>L</Name></Day><Day><Name>M</Name></Day></Days_List>\n"
                                "<Hours_List><Hour><Name>1</Name></Hour><Hour><Name>2</Name></Hour>"
                                "<Hour><Name>3</Name></Hour></Hours_List>\n"
            + cuerpo + "</fet>\n";
        QString error;
        const std::optional<ResumenFet> r = CargarEscuelaFet(QByteArray::fromStdString(fet), "prueba.fet", error);
        EXPECT_TRUE(r) << error.toStdString();
        return r.value_or(ResumenFet{});
    }
};

std::string actividad(int id, const char *profe, const char *asignatura, const char *alumnos, int grupo = 0,
                      int duracion = 1)
{
    std::string a = "<Activity>";
    if (*profe)
        a += std::string("<Teacher>") + profe + "</Teacher>";
    a += std::string("<Subject>") + asignatura + "</Subject>";
    if (*alumnos)
        a += std::string("<Students>") + alumnos + "</Students>";
    return a + "<Duration>" + std::to_string(duracion) + "</Duration><Id>" + std::to_string(id) + "</Id><Activity_Group_Id>" + std::to_string(grupo)
        + "</Activity_Group_Id><Active>true</Active></Activity>\n";
}

std::string lista(const char *lista, const char *elemento, const std::vector<const char *> &nombres)
{
    std::string s = std::string("<") + lista + ">";
    for (const char *n : nombres)
        s += std::string("<") + elemento + "><Name>" + n + "</Name></" + elemento + ">";
    return s + "</" + lista + ">\n";
}

// A class line as the tables hold it: subject, group and teacher by their
// abbreviations, the sessions, and its connection (0 for none).
struct Linea
{
    std::string asignatura, grupo, profe, sesiones;
    int conexion;
    bool operator==(const Linea &) const = default;
};

std::ostream &operator<<(std::ostream &os, const Linea &l)
{
    return os << l.asignatura << "|" << l.grupo << "|" << l.profe << "|" << l.sesiones << "|" << l.conexion;
}

std::vector<Linea> lineas()
{
    std::vector<Linea> r;
    for (int i = 0; i < NAsigs; ++i) {
        const Asig &a = Asigs[std::size_t(i)];
        r.push_back({fieldBytes(a.ASIG).toStdString(), fieldBytes(a.GRUP).toStdString(),
                     fieldBytes(a.PROF).toStdString(), fieldBytes(a.SESI).toStdString(),
                     a.NCON == Ninguno ? 0 : a.NCON});
    }
    return r;
}

std::string cuad(const Entidad &e)
{
    return std::string(e.Cuad, std::size_t(SlotsSemana()));
}

// A year of two groups: a shared activity, a split one with its parts
// alike, another whose second part has time slots of its own, and the
// unavailable times of a group and a teacher, a teacher's days a week.
TEST_F(EscuelaFet, ActivitiesBecomeClassLinesConnectionsAndForbiddenCells)
{
    const std::string cuerpo = lista("Subjects_List", "Subject", {"Mat", "Len", "Bio"})
        + lista("Teachers_List", "Teacher", {"Ana", "Luis"})
        + "<Students_List><Year><Name>1</Name><Group><Name>1A</Name></Group>"
          "<Group><Name>1B</Name></Group></Year></Students_List>\n"
          "<Activities_List>\n"
        + actividad(1, "Ana", "Mat", "1") + actividad(2, "Luis", "Len", "1A", 2) + actividad(3, "Luis", "Len", "1A", 2)
        + actividad(4, "Luis", "Bio", "1B", 4) + actividad(5, "Luis", "Bio", "1B", 4)
        + "</Activities_List>\n<Time_Constraints_List>\n"
          "<ConstraintMinDaysBetweenActivities><Weight_Percentage>100</Weight_Percentage>"
          "<Number_of_Activities>2</Number_of_Activities><Activity_Id>2</Activity_Id><Activity_Id>3</Activity_Id>"
          "<MinDays>1</MinDays><Active>true</Active></ConstraintMinDaysBetweenActivities>\n"
          "<ConstraintActivityPreferredTimeSlots><Weight_Percentage>100</Weight_Percentage><Activity_Id>5</Activity_Id>"
          "<Preferred_Time_Slot><Preferred_Day>M</Preferred_Day><Preferred_Hour>3</Preferred_Hour>"
          "</Preferred_Time_Slot><Active>true</Active></ConstraintActivityPreferredTimeSlots>\n"
          "<ConstraintStudentsSetNotAvailableTimes><Weight_Percentage>100</Weight_Percentage><Students>1A</Students>"
          "<Not_Available_Time><Day>M</Day><Hour>1</Hour></Not_Available_Time><Active>true</Active>"
          "</ConstraintStudentsSetNotAvailableTimes>\n"
          "<ConstraintTeacherNotAvailableTimes><Weight_Percentage>100</Weight_Percentage><Teacher>Ana</Teacher>"
          "<Not_Available_Time><Day>L</Day><Hour>3</Hour></Not_Available_Time><Active>true</Active>"
          "</ConstraintTeacherNotAvailableTimes>\n"
          "<ConstraintTeacherMaxDaysPerWeek><Weight_Percentage>100</Weight_Percentage><Teacher_Name>Luis</Teacher_Name>"
          "<Max_Days_Per_Week>1</Max_Days_Per_Week><Active>true</Active></ConstraintTeacherMaxDaysPerWeek>\n"
          "</Time_Constraints_List>\n";
    const ResumenFet r = cargar(cuerpo);
    EXPECT_EQ(NumDias, 2);
    EXPECT_EQ(NumHoras, 3);
    EXPECT_EQ(r.grupos, 2);
    EXPECT_EQ(r.conexiones, 1);

    // The second Bio part, kept to its own hour, is a line apart and takes
    // a variant of the subject.
    const std::vector<Linea> esperadas = {
        {"Mat", "1A", "Ana", "1", 1},  {"Mat", "1B", "Ana", "1", 1}, {"Len", "1A", "Luis", "11", 0},
        {"Bio", "1B", "Luis", "1", 0}, {"Bio~2", "1B", "Luis", "1", 0},
    };
    EXPECT_EQ(lineas(), esperadas);
    EXPECT_EQ(std::string(Asigs[4].Cuad, std::size_t(SlotsSemana())), "zzzzzzzzzz..");

    struct Celdas
    {
        const Entidad &entidad;
        const char *cuad;
    };
    for (const Celdas &c : {Celdas{Grupos[0], "......zz...."}, Celdas{Grupos[1], "............"},
                            Celdas{Profes[0], "....zz......"}, Celdas{Profes[1], "............"}})
        EXPECT_EQ(cuad(c.entidad), c.cuad) << fieldBytes(c.entidad.ABREV).toStdString();
    // Luis teaches on one day of two: one day stays free from the first
    // hour to the end.
    EXPECT_EQ(fieldBytes(Profes[1].Pref).toStdString(), "1z06");
    EXPECT_EQ(fieldBytes(Profes[0].Pref).toStdString(), "");
}

// An activity with a fixed starting time may take only the hours it then
// runs: every other start is forbidden, and a time not of this week
// forbids nothing.
TEST_F(EscuelaFet, AFixedStartingTimeLeavesOnlyTheHoursFromThatStart)
{
    struct Caso
    {
        int duracion;
        const char *dia, *hora;
        const char *cuad;
    };
    for (const Caso &c : {Caso{1, "L", "1", "..zzzzzzzzzz"}, Caso{2, "M", "2", "zzzzzzzz...."},
                          Caso{3, "L", "1", "......zzzzzz"}, Caso{1, "X", "1", "............"}}) {
        const std::string cuerpo = lista("Subjects_List", "Subject", {"Mat"})
            + lista("Teachers_List", "Teacher", {"Ana"})
            + "<Students_List><Year><Name>1</Name></Year></Students_List>\n<Activities_List>\n"
            + actividad(1, "Ana", "Mat", "1", 0, c.duracion)
            + "</Activities_List>\n<Time_Constraints_List>\n"
              "<ConstraintActivityPreferredStartingTime><Weight_Percentage>100</Weight_Percentage>"
              "<Activity_Id>1</Activity_Id><Preferred_Day>"
            + c.dia + "</Preferred_Day><Preferred_Hour>" + c.hora
            + "</Preferred_Hour><Permanently_Locked>true</Permanently_Locked><Active>true</Active>"
              "</ConstraintActivityPreferredStartingTime>\n</Time_Constraints_List>\n";
        cargar(cuerpo);
        ASSERT_EQ(NAsigs, 1);
        EXPECT_EQ(std::string(Asigs[0].Cuad, std::size_t(SlotsSemana())), c.cuad)
            << c.duracion << " h from " << c.dia << " " << c.hora;
    }
}

// The sessions of a split activity may share a day, as in FET, unless
// binding minimum days between its parts keep them apart.
TEST_F(EscuelaFet, ASplitActivityMayMeetTwiceADayUnlessMinimumDaysBind)
{
    struct Caso
    {
        const char *peso;
        int minimo;
        char tipo;
    };
    for (const Caso &c : {Caso{"100", 1, '\0'}, Caso{"95", 1, 'B'}, Caso{"100", 0, 'B'}}) {
        const std::string cuerpo = lista("Subjects_List", "Subject", {"Mat"})
            + lista("Teachers_List", "Teacher", {"Ana"})
            + "<Students_List><Year><Name>1</Name></Year></Students_List>\n<Activities_List>\n"
            + actividad(1, "Ana", "Mat", "1", 1) + actividad(2, "Ana", "Mat", "1", 1)
            + "</Activities_List>\n<Time_Constraints_List>\n"
              "<ConstraintMinDaysBetweenActivities><Weight_Percentage>"
            + c.peso + "</Weight_Percentage><Number_of_Activities>2</Number_of_Activities>"
              "<Activity_Id>1</Activity_Id><Activity_Id>2</Activity_Id><MinDays>"
            + std::to_string(c.minimo) + "</MinDays><Active>true</Active></ConstraintMinDaysBetweenActivities>\n"
              "</Time_Constraints_List>\n";
        cargar(cuerpo);
        ASSERT_EQ(lineas(), (std::vector<Linea>{{"Mat", "1", "Ana", "11", 0}}));
        EXPECT_EQ(Asigs[0].TIPO, c.tipo) << c.peso << "% " << c.minimo << " days";
    }
}

// Subgroups that cross: the whole year's lesson needs only the groups that
// keep it apart from every option, and the groups take the year's name.
TEST_F(EscuelaFet, CrossingSubgroupsGiveFewerLinesForTheWholeYear)
{
    const std::string cuerpo = lista("Subjects_List", "Subject", {"Tut", "Afr", "Osh", "Acc", "Kwp"})
        + lista("Teachers_List", "Teacher", {"T1", "T2", "T3", "T4", "T5"})
        + "<Students_List><Year><Name>10A</Name>"
          "<Group><Name>AFR</Name><Subgroup><Name>AFR ACC</Name></Subgroup><Subgroup><Name>AFR KWP</Name></Subgroup></Group>"
          "<Group><Name>OSH</Name><Subgroup><Name>OSH ACC</Name></Subgroup><Subgroup><Name>OSH KWP</Name></Subgroup></Group>"
          "<Group><Name>ACC</Name><Subgroup><Name>AFR ACC</Name></Subgroup><Subgroup><Name>OSH ACC</Name></Subgroup></Group>"
          "<Group><Name>KWP</Name><Subgroup><Name>AFR KWP</Name></Subgroup><Subgroup><Name>OSH KWP</Name></Subgroup></Group>"
          "</Year></Students_List>\n<Activities_List>\n"
        + actividad(1, "T1", "Tut", "10A") + actividad(2, "T2", "Afr", "AFR") + actividad(3, "T3", "Osh", "OSH")
        + actividad(4, "T4", "Acc", "ACC") + actividad(5, "T5", "Kwp", "KWP") + "</Activities_List>\n";
    const ResumenFet r = cargar(cuerpo);
    EXPECT_EQ(r.grupos, 4);
    // Four groups of two options each; the year's lesson in two of them,
    // which between them meet all four options.
    std::vector<int> lineasDe(5, 0);
    std::vector<std::vector<int>> asignaturasDeGrupo(static_cast<std::size_t>(NGrupos), std::vector<int>{});
    for (int i = 0; i < NAsigs; ++i) {
        ++lineasDe[std::size_t(Asigs[std::size_t(i)].NomAsg)];
        asignaturasDeGrupo[std::size_t(Asigs[std::size_t(i)].Grupo)].push_back(Asigs[std::size_t(i)].NomAsg);
    }
    EXPECT_EQ(lineasDe, (std::vector<int>{2, 2, 2, 2, 2}));
    std::vector<bool> opcionConTut(5, false);
    for (int g = 0; g < NGrupos; ++g) {
        EXPECT_EQ(fieldBytes(Grupos[std::size_t(g)].ABREV).toStdString(), "10A/" + std::to_string(g + 1));
        const std::vector<int> &a = asignaturasDeGrupo[std::size_t(g)];
        if (std::find(a.begin(), a.end(), 0) != a.end())
            for (const int s : a)
                opcionConTut[std::size_t(s)] = true;
    }
    EXPECT_EQ(opcionConTut, (std::vector<bool>{true, true, true, true, true}));
}

} // namespace
