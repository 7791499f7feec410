// The error report's texts and log line.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QFile>
#include <QTemporaryDir>

#include "platform/components/error_report.h"

namespace {

using namespace Zentrax2;

// Description spaces are trimmed and negative numbers keep their sign; the title puts " - " and
// the routine between the source and " Aviso al operador!!! " only when a routine is given.
TEST(ErrorReport, BoxTextAndTitle) {
    vbrt::Error e(3704, "  Operación no permitida  ", "DB_Dll");
    EXPECT_EQ(textoError(e), "Ha ocurrido el Siguiente Error (3704) Operación no permitida");
    EXPECT_EQ(tituloError(e, std::nullopt), "DB_Dll Aviso al operador!!! ");
    EXPECT_EQ(tituloError(e, "Generar"), "DB_Dll - Generar Aviso al operador!!! ");
    vbrt::Error negative(-2147467259, "x");
    EXPECT_EQ(textoError(negative), "Ha ocurrido el Siguiente Error (-2147467259) x");
}

// Answer codes follow the VB message-box values (vbAbort 3 to vbNo 7); OK (1) and 0 have no word
// and give empty text.
TEST(ErrorReport, AnswerWords) {
    const std::pair<int, const char*> cases[] = {{4, "Reintentar"}, {5, "Ignorar"}, {3, "Abortar"},
                                                 {2, "Cancelar"},   {6, "Sí"},      {7, "No"},
                                                 {1, ""},           {0, ""}};
    for (auto [answer, word] : cases) EXPECT_EQ(palabraRespuesta(answer), word) << answer;
}

TEST(ErrorReport, LogLine) {
    // Dates are written month first, so 5 March 2013 09:07:02 becomes "03-05-2013 09:07:02", and
    // the text's outer spaces are trimmed.
    const auto when = vbrt::makeDate(2013, 3, 5, 9, 7, 2);
    EXPECT_EQ(lineaLogError(when, std::nullopt, " texto ", 1),
              "03-05-2013 09:07:02 Rutina:  Mensaje texto Respondió : ");
    EXPECT_EQ(lineaLogError(when, "GActualizarDatoScript", "t", 4),
              "03-05-2013 09:07:02 Rutina: - GActualizarDatoScript Mensaje t Respondió : Reintentar");
}

TEST(ErrorReport, AppendsInTheWesternCodePage) {
    QTemporaryDir dir;
    const std::string path = dir.filePath("VLERR.LOG").toStdString();
    ASSERT_TRUE(agregaLineaLog(path, "uno Sí"));
    ASSERT_TRUE(agregaLineaLog(path, "dos"));
    QFile f(QString::fromStdString(path));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Lines are appended with CRLF, and "Sí" is written as the single byte 0xED.
    EXPECT_EQ(f.readAll(), QByteArray("uno S\xED\r\ndos\r\n"));
    // A path in a missing folder makes the append return false.
    EXPECT_FALSE(agregaLineaLog(dir.filePath("no/such/folder/x.log").toStdString(), "x"));
}

// New logs, including empty ones from creaLog, get mode 0600; an existing log with wider rights is
// narrowed on the next append.
TEST(ErrorReport, LogsAreReadableByTheirOwnerOnly) {
    QTemporaryDir dir;
    const std::string nuevo = dir.filePath("VLERR.LOG").toStdString();
    ASSERT_TRUE(agregaLineaLog(nuevo, "uno"));
    struct stat st {};
    ASSERT_EQ(::stat(nuevo.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    const std::string vacio = dir.filePath("OTRO.LOG").toStdString();
    ASSERT_TRUE(creaLog(vacio));
    ASSERT_EQ(::stat(vacio.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(st.st_size, 0);
    // A log an older run left readable by all becomes private with its next line.
    ::chmod(nuevo.c_str(), 0644);
    ASSERT_TRUE(agregaLineaLog(nuevo, "dos"));
    ASSERT_EQ(::stat(nuevo.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// The count is process-wide, so it is compared with its value before the test. Only answer 3
// (vbAbort) moves it, and the alAnular callback runs once per such answer until an empty function
// clears it.
TEST(ErrorReport, AnularAnswersAreCountedAndCanEndAProcedure) {
    const long antes = respuestasAnular();
    anotaRespuesta(4);
    anotaRespuesta(5);
    EXPECT_EQ(respuestasAnular(), antes);
    int llamadas = 0;
    alAnular([&] { ++llamadas; });
    anotaRespuesta(3);
    alAnular({});
    anotaRespuesta(3);
    EXPECT_EQ(respuestasAnular(), antes + 2);
    EXPECT_EQ(llamadas, 1);
}

}  // namespace
