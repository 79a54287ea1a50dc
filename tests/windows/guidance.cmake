# window tests of src/guidance/
