// Linked with one folder's whole library and the folders below it, never run: the link fails
// when that folder calls into a folder above it.
int main() {
    return 0;
}
