# Run by the install twice. CMake creates directories with its default
# permissions masked by the umask (0700 under umask 077, and then another
# user can't find the font), so the first run notes which of the install's
# directories, and of their parents, don't exist yet, and the last gives
# each of those 0755. Directories that were there are left as they were.
#
# In: vokri_install_dirs (relative to the prefix, or absolute), and
# vokri_install_step: "note" or "open".

set(root "$ENV{DESTDIR}")
if(vokri_install_step STREQUAL "note")
  set(vokri_new_dirs)
  foreach(dir ${vokri_install_dirs})
    if(NOT IS_ABSOLUTE "${dir}")
      set(dir "${CMAKE_INSTALL_PREFIX}/${dir}")
    endif()
    set(dir "${root}${dir}")
    while(NOT EXISTS "${dir}")
      list(APPEND vokri_new_dirs "${dir}")
      get_filename_component(dir "${dir}" DIRECTORY)
    endwhile()
  endforeach()
  list(REMOVE_DUPLICATES vokri_new_dirs)
elseif(vokri_install_step STREQUAL "open")
  foreach(dir ${vokri_new_dirs})
    if(IS_DIRECTORY "${dir}")
      file(CHMOD "${dir}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
           GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
    endif()
  endforeach()
endif()
