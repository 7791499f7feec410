// The computer, the session and opening documents.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <string>
#include <vector>

#include "platform/components/sistema.h"
#include "platform/runtime/process.h"

namespace {

using Zentrax2::ClsSistema;

TEST(ClsSistema, NamesAndTemporaryFolder) {
    ClsSistema s;
    EXPECT_FALSE(s.NombreEquipo().empty());
    // The computer name is given without any dotted part.
    EXPECT_EQ(s.NombreEquipo().find('.'), std::string::npos);
    EXPECT_FALSE(s.NombreUsuarioSistema().empty());
    const std::string tmp = s.CarpetaTemporal();
    ASSERT_FALSE(tmp.empty());
    EXPECT_NE(tmp.back(), '/');
}

// Each test swaps the document opener for one that records every path and returns opens, with an
// empty file whose name has spaces in the folder; TearDown puts nullptr back.
class AbreArchivoTest : public ::testing::Test {
protected:
    void SetUp() override {
        vbrt::setDocumentOpener([this](const std::string& path) {
            opened.push_back(path);
            return opens;
        });
        QFile f(dir.filePath("Guia de Carga.xls"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    void TearDown() override { vbrt::setDocumentOpener(nullptr); }
    QTemporaryDir dir;
    std::vector<std::string> opened;
    bool opens = true;
};

TEST_F(AbreArchivoTest, OpensQuotedPathsAndNamesInAFolder) {
    ClsSistema s;
    const std::string full = dir.filePath("Guia de Carga.xls").toStdString();
    // 33 stands for success, as ShellExecute gives values above 32. Quotes around a path are
    // dropped, and a bare name is found in the given folder ignoring case.
    EXPECT_EQ(s.AbreArchivo(0, "", "\"" + full + "\"", "", "", 6), 33);
    EXPECT_EQ(s.AbreArchivo(0, "", "guia de carga.XLS", "", dir.path().toStdString(), 0), 33);
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0], full);
    EXPECT_EQ(opened[1], full);
}

TEST_F(AbreArchivoTest, MissingFileOrNoProgram) {
    ClsSistema s;
    // A missing or empty name gives 2 without calling the opener; an opener that fails gives 31.
    EXPECT_EQ(s.AbreArchivo(0, "", dir.filePath("nada.xls").toStdString()), 2);
    EXPECT_EQ(s.AbreArchivo(0, "", ""), 2);
    EXPECT_TRUE(opened.empty());
    opens = false;
    EXPECT_EQ(s.AbreArchivo(0, "", dir.filePath("Guia de Carga.xls").toStdString()), 31);
}

}  // namespace
