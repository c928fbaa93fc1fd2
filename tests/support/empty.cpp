// Keeps a test binary buildable while its folder is empty.
