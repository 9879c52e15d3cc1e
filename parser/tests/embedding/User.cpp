#include <Monpar/Monpar.hpp>

int main() { return runParser(many(Monpar::get()))(U"abc").begin()->value.size() == 3 ? 0 : 1; }
