# window tests of src/shell/
