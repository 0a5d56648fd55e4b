add_unprivileged_run(test_layout_files gui HOME=/tmp)
