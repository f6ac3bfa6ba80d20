# Mail, the coordinator's account windows, help, methodology materials, updates and About.
target_sources(kevran_ui PRIVATE
    app/AccountCommands.cpp
)
