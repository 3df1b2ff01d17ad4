// For modules that are there for their string tables.
extern "C" int Anchor() {
    return 42;
}
