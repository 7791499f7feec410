// Reads kept for one operation: only while a scope is open, shared by nested
// scopes, dropped by prefix, and never a read that failed.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "data/lecturas_fallidas.h"
#include "data/memo_lecturas.h"

namespace {

TEST(MemoLecturas, KeepsReadsOnlyWhileAScopeIsOpen) {
    int lecturas = 0;
    const std::function<int()> lee = [&] { return ++lecturas; };
    EXPECT_EQ(data::recuerda<int>("k", lee), 1);  // no scope: every read goes through
    EXPECT_EQ(data::recuerda<int>("k", lee), 2);
    EXPECT_FALSE(data::MemoLecturas::abierta());
    {
        data::MemoLecturas fuera;
        EXPECT_EQ(data::recuerda<int>("k", lee), 3);
        {
            data::MemoLecturas dentro;  // shares the outer scope's memory
            EXPECT_EQ(data::recuerda<int>("k", lee), 3);
        }
        EXPECT_TRUE(data::MemoLecturas::abierta());
        EXPECT_EQ(data::recuerda<int>("k", lee), 3);  // still kept after the inner scope ends
        EXPECT_EQ(data::recuerda<int>("otra", lee), 4);
    }
    EXPECT_FALSE(data::MemoLecturas::abierta());
    data::MemoLecturas otra;
    EXPECT_EQ(data::recuerda<int>("k", lee), 5);  // a new operation reads again
}

TEST(MemoLecturas, ForgetsByPrefixAndNeverKeepsAFailedRead) {
    data::MemoLecturas m;
    int lecturas = 0;
    const std::function<std::string()> lee = [&] { return std::to_string(++lecturas); };
    data::recuerda<std::string>("Cfg|A", lee);
    data::recuerda<std::string>("Cfg|B", lee);
    data::recuerda<std::string>("Art|A", lee);
    data::olvida("Cfg|");
    EXPECT_EQ(data::memo::busca("Cfg|A"), nullptr);
    EXPECT_EQ(data::memo::busca("Cfg|B"), nullptr);
    ASSERT_NE(data::memo::busca("Art|A"), nullptr);
    EXPECT_EQ(std::any_cast<std::string>(*data::memo::busca("Art|A")), "3");

    const std::function<std::string()> falla = [&]() -> std::string { throw std::runtime_error("sin base"); };
    EXPECT_THROW(data::recuerda<std::string>("X", falla), std::runtime_error);
    EXPECT_EQ(data::memo::busca("X"), nullptr);
    EXPECT_EQ(data::recuerda<std::string>("X", lee), "4");

    // A read the data layer reported as failed gives its empty answer once;
    // the next asking reads again.
    const std::function<std::string()> vacia = [&] {
        ++lecturas;
        data::anotaLecturaFallida();
        return std::string();
    };
    EXPECT_EQ(data::recuerda<std::string>("Y", vacia), "");
    EXPECT_EQ(data::memo::busca("Y"), nullptr);
    EXPECT_EQ(data::recuerda<std::string>("Y", lee), "6");
    EXPECT_EQ(data::recuerda<std::string>("Y", lee), "6");
}

}  // namespace
