#include "platform/db/tsql.h"

namespace ado::tsql {

struct Translator::Impl {
    sqlite3* db = nullptr;
};

Translator::Translator(sqlite3* db) : impl_(std::make_unique<Impl>()) { impl_->db = db; }
Translator::~Translator() = default;

std::vector<Statement> Translator::translateBatch(std::string_view) { return {}; }
void Translator::schemaChanged() {}

}  // namespace ado::tsql
