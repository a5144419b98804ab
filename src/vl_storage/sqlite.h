#pragma once

#include "vl_core/time.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

// A thin layer over SQLite. It throws sqlite::Error, which its users turn into their own Failure.
// A connection belongs to one thread at a time.
namespace vl::sqlite {

struct Error : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The current row of a query. Reading a value as a type that it does not have throws.
class Row {
public:
    explicit Row(sqlite3_stmt* statement) : statement_(statement) {}

    // T is QString, QByteArray, int, std::int64_t, double, Duration or Timestamp.
    template <class T>
    T get(std::string_view column) const
    {
        T value{};
        read(indexOf(column), value);
        return value;
    }

    // Absent for NULL.
    template <class T>
    std::optional<T> optional(std::string_view column) const
    {
        return isNull(indexOf(column)) ? std::nullopt : std::optional(get<T>(column));
    }

private:
    int indexOf(std::string_view column) const;
    bool isNull(int index) const;
    void expectType(int index, int type) const;
    void read(int index, QString& value) const;
    void read(int index, QByteArray& value) const;
    void read(int index, int& value) const;
    void read(int index, std::int64_t& value) const;
    void read(int index, double& value) const;
    void read(int index, Duration& value) const;
    void read(int index, Timestamp& value) const;

    sqlite3_stmt* statement_;
};

// One run of a prepared statement, which is reset when the run ends.
class Cursor {
public:
    explicit Cursor(sqlite3_stmt* statement) : statement_(statement) {}
    Cursor(const Cursor&) = delete;
    Cursor& operator=(const Cursor&) = delete;
    ~Cursor();

    // Each call fills the next "?".
    void bind(const QString& value);
    void bind(const QByteArray& value);
    void bind(std::int64_t value);
    void bind(double value);
    void bind(std::nullopt_t);
    void bind(int value) { bind(std::int64_t{value}); }
    void bind(Duration value) { bind(value.count()); }
    void bind(Timestamp value) { bind(value.time_since_epoch()); }

    template <class T>
    void bind(const std::optional<T>& value)
    {
        value ? bind(*value) : bind(std::nullopt);
    }

    std::optional<Row> next();

private:
    sqlite3_stmt* statement_;
    int bound_ = 0;
};

// Statements are prepared once and kept, so a row callback must not run the same SQL again.
class Connection {
public:
    enum class Mode { ReadOnly, ReadWriteCreate };

    Connection(const QString& path, Mode mode);

    // Runs any number of statements without parameters.
    void executeScript(const char* sql);

    template <class... Values>
    void execute(std::string_view sql, const Values&... values)
    {
        forEach(sql, [](const Row&) {}, values...);
    }

    template <class Visit, class... Values>
    void forEach(std::string_view sql, Visit visit, const Values&... values)
    {
        Cursor cursor(prepared(sql));
        (cursor.bind(values), ...);
        while (const auto row = cursor.next())
            visit(*row);
    }

    // Every row, as `map(row)` makes it.
    template <class Map, class... Values>
    auto query(std::string_view sql, Map map, const Values&... values)
    {
        std::vector<std::invoke_result_t<Map, const Row&>> mapped;
        forEach(sql, [&](const Row& row) { mapped.push_back(map(row)); }, values...);
        return mapped;
    }

    // The first row, as `map(row)` makes it.
    template <class Map, class... Values>
    auto queryOne(std::string_view sql, Map map, const Values&... values)
    {
        Cursor cursor(prepared(sql));
        (cursor.bind(values), ...);
        const auto row = cursor.next();
        return row ? std::optional(map(*row)) : std::nullopt;
    }

    // Commits what `body` does, or rolls it back when anything throws.
    void transaction(const std::function<void()>& body);

    // Runs `body`, whose statement under way throws as soon as `givenUp` answers true, so that
    // one of millions of rows is not waited out. Asked every few thousand steps of the engine.
    void unlessGivenUp(const std::function<bool()>& givenUp, const std::function<void()>& body);

    // A locked database is waited for a few seconds, as another program may be writing, and
    // besides for as long as `ownWriteRuns()` answers true: such a write of this program ends.
    void waitAlsoWhile(std::function<bool()> ownWriteRuns);

private:
    struct Release {
        void operator()(sqlite3* database) const;
        void operator()(sqlite3_stmt* statement) const;
    };

    struct TextHash : std::hash<std::string_view> {
        using is_transparent = void;
    };

    struct BusyWait;

    sqlite3_stmt* prepared(std::string_view sql);

    std::unique_ptr<sqlite3, Release> database_;
    std::shared_ptr<BusyWait> busyWait_;  // where the database's busy handler looks
    std::unordered_map<std::string, std::unique_ptr<sqlite3_stmt, Release>, TextHash,
                       std::equal_to<>>
        statements_;
};

// A `map` that takes one column: query(sql, column<QString>("name")).
template <class T>
auto column(std::string_view name)
{
    return [name](const Row& row) { return row.get<T>(name); };
}

}  // namespace vl::sqlite
