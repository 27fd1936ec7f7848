// Linked with one of the magazine's libraries taken whole and nothing above it: if any of
// its files calls up a layer, this program fails to link.
int main() { return 0; }
